#!/bin/sh
# run_script.sh PLIMBO SCRIPT: runs the script in a fresh data directory.
set -u
bin=$1 script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
expected=$(sed -n '1s/^# fails at line \([0-9]*\).*/\1/p' "$script")
err=$("$bin" --headless --data-dir "$data" --script "$script" 2>&1 >/dev/null)
status=$?
if [ -n "$expected" ]; then
  if [ $status -ne 1 ]; then echo "expected exit status 1, got $status: $err"; exit 1; fi
  case "$err" in *"$script:$expected:"*) exit 0 ;; esac
  echo "expected a message for line $expected, got: $err"; exit 1
fi
[ $status -eq 0 ] || echo "$err"
exit $status

#!/bin/sh
# second_game.sh PLIMBO: a second game on the data folder of a running one says so and exits 1,
# and leaves the first one's progress alone.
set -u
bin=$1
data=$(mktemp -d)
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$data"' EXIT
"$bin" --headless --data-dir "$data" --frames 100000000 >/dev/null 2>&1 &
first=$!
i=0
until [ -s "$data/plimbo.lock" ]; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "the first game never took its lock"; exit 1; }
  sleep 0.1
done
err=$("$bin" --headless --data-dir "$data" --frames 1 2>&1 >/dev/null)
code=$?
case "$code:$err" in
  1:*"another plimbo (process $first) is using the data folder $data"*) ;;
  *) echo "expected exit status 1 and a message naming process $first, got $code: $err"; exit 1 ;;
esac
kill -0 "$first" || { echo "the first game ended"; exit 1; }

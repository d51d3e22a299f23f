#!/bin/sh
# run_fuzz.sh BUILD_DIR SECONDS JOBS [NAME...]: runs every libFuzzer program of BUILD_DIR (or the
# named ones) for SECONDS each, JOBS at a time. Each works in BUILD_DIR/fuzz/NAME/: its growing
# corpus (seeded from corpus/NAME, regressions/NAME and its fuzz-seeds folders), its log, and
# the inputs it crashed on (crash-*, leak-*, timeout-*). Prints one line a target and exits 1
# when any target found something: copy those inputs into regressions/NAME/ once they are fixed.
set -u
build=$1 seconds=$2 jobs=$3
shift 3
src=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$src/../.." && pwd)
names="$*"
[ -n "$names" ] || names=$(cd "$src" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')

run() {
  name=$1
  bin="$build/tests/fuzz/fuzz_$name"
  work="$build/fuzz/$name"
  mkdir -p "$work/corpus" "$work/found"
  seeds=""
  for d in "$src/corpus/$name" "$src/regressions/$name"; do [ -d "$d" ] && seeds="$seeds $d"; done
  for d in $(sed -n 's|^// fuzz-seeds:||p' "$src/${name}_fuzz.cpp"); do seeds="$seeds $root/$d"; done
  # shellcheck disable=SC2086
  "$bin" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/found/" "$work/corpus" $seeds >"$work/log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  found=$(ls "$work/found" | wc -l)
  echo "$name: ${runs:-?} runs in ${seconds} s, $found finding(s) (log: $work/log)"
}

status=0
pids=""
running=0
for name in $names; do
  if [ ! -x "$build/tests/fuzz/fuzz_$name" ]; then
    echo "$name: no fuzz program in $build (make fuzz builds them)"; status=1; continue
  fi
  run "$name" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
done
wait
for name in $names; do
  [ -d "$build/fuzz/$name/found" ] && [ -n "$(ls "$build/fuzz/$name/found")" ] && status=1
done
exit $status

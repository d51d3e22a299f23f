#!/bin/sh
# run_without_libcurl.sh PLIMBO: a machine whose libcurl cannot be loaded still plays; the
# requests fail with the reason in the log.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/lib"
echo "not a library" > "$dir/lib/libcurl.so.4"
out=$(LD_LIBRARY_PATH="$dir/lib" "$bin" --headless --frames 120 --data-dir "$dir/data" 2>&1)
status=$?
case "$status:$out" in
  "0:"*"cannot load libcurl"*) ;;
  *) echo "status $status: $out"; exit 1 ;;
esac

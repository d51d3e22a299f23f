#!/bin/sh
# Runs the game on a fresh data directory: run_level.sh PLIMBO ARGS...
# With MAP=1 the level map is drawn too and must come out as a PNG picture.
set -e
plimbo="$1"; shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if [ -n "$MAP" ]; then
  "$plimbo" --headless --data-dir "$dir" "$@" --map "$dir/map.png"
  head -c 8 "$dir/map.png" | od -An -c | grep -q "P   N   G" || { echo "no PNG written"; exit 1; }
else
  "$plimbo" --headless --data-dir "$dir" "$@"
fi

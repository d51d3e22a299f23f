#!/bin/sh
# run_without_sdl.sh PLIMBO: a machine whose SDL cannot be loaded still plays headless (which
# never loads it) and a window says why it cannot open instead of the program not starting.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/lib"
echo "not a library" > "$dir/lib/libSDL2-2.0.so.0"
out=$(LD_LIBRARY_PATH="$dir/lib" "$bin" --headless --scene 3rdScene --level 1 --autoplay \
      --frames 600 --data-dir "$dir/data" 2>&1)
status=$?
case "$status:$out" in
  *"cannot load libSDL2"*) echo "headless loaded SDL: $out"; exit 1 ;;
  "1:"*'"level":1'*'"frames":600'*) ;;
  *) echo "headless, status $status: $out"; exit 1 ;;
esac
out=$(LD_LIBRARY_PATH="$dir/lib" "$bin" --screenshot "$dir/shot.png" --frames 2 \
      --data-dir "$dir/data" 2>&1)
status=$?
case "$status:$out" in
  "1:"*"cannot open a window: "*"cannot load libSDL2-2.0.so.0"*) ;;
  *) echo "window, status $status: $out"; exit 1 ;;
esac

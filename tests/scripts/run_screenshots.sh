#!/bin/sh
# run_screenshots.sh PLIMBO: a script takes a picture midway with `screenshot`, and
# --screenshot takes one of the state the script ends in (not of the first frame): told apart by
# the screen sizes the script sets.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/shots.plimbo" <<SCRIPT
screen 320 200
frames 1
screenshot "$dir/mid way.png"
screen 400 300
frames 1
SCRIPT
"$bin" --headless --data-dir "$dir/data" --script "$dir/shots.plimbo" --screenshot "$dir/end.png" \
  > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; exit 1; }
# A PNG's signature, then its width and height as the first chunk's first two numbers.
size() {
  head -c 8 "$1" | od -An -c | grep -q "P   N   G" || { echo "$1 is no PNG"; return; }
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
[ "$(size "$dir/mid way.png")" = 320x200 ] || { echo "mid way: $(size "$dir/mid way.png")"; exit 1; }
[ "$(size "$dir/end.png")" = 400x300 ] || { echo "end: $(size "$dir/end.png")"; exit 1; }

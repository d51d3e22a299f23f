#!/bin/sh
# run_readme.sh PLIMBO README: runs the example script of the README's "Scripting the game"
# exactly as it stands there, in a fresh folder, and checks the files it writes.
set -u
bin=$1 readme=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The first indented block of the section.
awk '/^## Scripting the game/ { on = 1; next }
     on && /^## / { exit }
     on && /^    / { block = 1; sub(/^    /, ""); print; next }
     block { exit }' "$readme" > "$dir/example.plimbo"
[ -s "$dir/example.plimbo" ] || { echo "no example script in $readme"; exit 1; }
cd "$dir" || exit 1
"$bin" --headless --data-dir "$dir/data" --script example.plimbo > out.txt 2>&1 || {
  cat out.txt; exit 1; }
grep -q '"scene": "1stScene"' state.json || { echo "state.json is not the dump of 1stScene"; exit 1; }
head -c 8 level12.png | od -An -c | grep -q "P   N   G" || { echo "level12.png is no PNG"; exit 1; }

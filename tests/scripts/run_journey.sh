#!/bin/sh
# run_journey.sh PLIMBO DIR: runs DIR's scripts in name order, as separate runs of the game on one
# data directory (a player starting the game again).
set -u
bin=$1 dir=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in "$dir"/*.plimbo; do
  "$bin" --headless --data-dir "$data" --script "$script" >/dev/null || exit 1
done

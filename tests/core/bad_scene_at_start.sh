#!/bin/sh
# bad_scene_at_start.sh PLIMBO: a scene file that is wrong in one of the ways that used to end the
# game with std::terminate is, at start, one message naming the file, and exit status 1.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/assets/scenes" "$dir/assets/prefabs" "$dir/data"
echo '{"name": "Box"}' >"$dir/assets/prefabs/Box.json"
status=0
check() {
  name=$1 text=$2 expected=$3
  echo "$text" >"$dir/assets/scenes/$name.json"
  err=$(PLIMBO_ASSETS="$dir/assets" "$bin" --headless --data-dir "$dir/data" --scene "$name" \
        --frames 1 2>&1 >/dev/null)
  code=$?
  case "$code:$err" in
    1:*"$name.json"*"$expected"*) ;;
    *) echo "$name: expected exit status 1 and a message with '$expected', got $code: $err"
       status=1 ;;
  esac
}
check huge_number '{"objects": [{"name": "a", "position": [1e400, 0, 0]}]}' "out of range"
check name_number '{"objects": [{"name": 5}]}' "field 'name'"
check prefab_number '{"objects": [{"prefab": 5}]}' "field 'prefab'"
check prefab_child '{"objects": [{"prefab": "Box", "children": [5]}]}' "got 5"
exit $status

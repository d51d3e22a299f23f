#!/bin/sh
# run_broken_project.sh PLIMBO: a project.json that is no JSON, or whose first scene is no name,
# ends every kind of run with exit status 1 and a message naming the file (never a crash).
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for project in '{"firstScene": ' '{"firstScene": 5}'; do
  printf '%s\n' "$project" > "$dir/project.json"
  for run in "--headless --frames 1" "--screenshot $dir/shot.png"; do
    # shellcheck disable=SC2086
    out=$(PLIMBO_ASSETS="$dir" "$bin" --data-dir "$dir/data" $run 2>&1)
    status=$?
    case "$status:$out" in
      "1:"*"$dir/project.json: "*) ;;
      *) echo "$project with $run: status $status: $out"; exit 1 ;;
    esac
  done
done

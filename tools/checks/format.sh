#!/usr/bin/env bash
# Fails when a C++ source of the tree is not as clang-format would write it, and names the files.
# `make format` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/../.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
else
  mapfile -t files < <(find src server tests bench tools -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
# Files in parallel batches: clang-format starts fast, but 500 of them one by one take a while.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 sh -c \
  'for f; do [ -f "$f" ] || continue; clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _ | sort -u)
# A file flagged while the machine is busy (a failed fork looks like a difference) is checked
# once more on its own.
confirmed=()
for f in "${bad[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || confirmed+=("$f")
done
bad=("${confirmed[@]}")
if ((${#bad[@]})); then
  echo "not formatted (run 'make format'):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "formatted: ${#files[@]} files"

#!/usr/bin/env bash
# Checks that every C++ source is laid out as .clang-format says; with --fix, lays them
# out so. The layout is that of Debian 12's clang-format (14): other versions break some
# lines differently. tools/setup-deps.sh --tests installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=clang-format-14
if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format is missing: tools/setup-deps.sh --tests installs it" >&2
  exit 1
fi
# The tracked sources still there and the new ones not yet added, never what git ignores
# (the build trees).
files=()
while IFS= read -r file; do
  if [[ -f "$file" ]]; then files+=("$file"); fi
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$clang_format" -i
  exit
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$clang_format" --dry-run --Werror; then
  echo "Not laid out as .clang-format says (above); tools/check-format.sh --fix lays them out" >&2
  exit 1
fi

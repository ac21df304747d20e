#!/usr/bin/env bash
# Builds the given targets of the release tree, build/release (as installed: no tests),
# configuring it first if need be. It says one line when there is something to build and
# nothing when all is up to date; CMake's and the compiler's output only when they fail.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
said=""
progress() {
  [[ -n $said ]] || echo "Building Vierro in build/release ..."
  said=1
}

if [[ ! -f build/release/CMakeCache.txt ]]; then
  progress
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVIERRO_TESTS=OFF >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
# An up-to-date tree says only which targets it checked.
while IFS= read -r line; do
  echo "$line" >>"$log"
  case $line in
    *"Built target "* | *"Consolidate compiler generated dependencies of target "*) ;;
    *) progress ;;
  esac
done < <(cmake --build build/release -j"$(nproc)" --target "$@" 2>&1 || echo "status $?")
if grep -q '^status ' "$log"; then
  grep -v '^status ' "$log" >&2
  exit 1
fi

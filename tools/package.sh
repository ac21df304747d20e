#!/usr/bin/env bash
# Builds the Debian package (installing what is missing) into build/release and prints
# its path, and nothing else unless something fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh --package >/dev/null
tools/build-release.sh all >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd build/release && cpack -G DEB) >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
ls "$PWD"/build/release/vierro_*.deb

#!/usr/bin/env bash
# Builds the Debian package (installing what is missing) into build/release and prints
# its name.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh --package
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVIERRO_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
(cd build/release && cpack -G DEB >/dev/null)
ls "$PWD"/build/release/vierro_*.deb

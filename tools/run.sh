#!/usr/bin/env bash
# Builds Vierro (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVIERRO_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target vierro
exec build/release/vierro

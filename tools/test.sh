#!/usr/bin/env bash
# Builds Vierro and runs the whole test suite (installing what is missing): the unit and
# integration tests on Qt's offscreen platform (the layout check among them), the X-server
# tests under Xvfb, then all of it again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. The trees are CMakePresets.json's dev and asan.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh --tests
jobs=$(nproc)

run_suite() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" && ctest --preset "$preset-x11"
}

echo "== tests =="
run_suite dev
echo "== tests under ASan/UBSan =="
run_suite asan

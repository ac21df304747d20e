#!/usr/bin/env bash
# Builds Vierro and runs the whole test suite (installing what is missing): the unit and
# integration tests on Qt's offscreen platform, the X-server tests under Xvfb, then all
# of it again built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh --tests
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIERRO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -LE x11 && ctest --output-on-failure -L x11)
}

echo "== tests =="
run_suite build/test
echo "== tests under ASan/UBSan =="
run_suite build/asan -DVIERRO_SANITIZE=ON

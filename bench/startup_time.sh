#!/usr/bin/env bash
# Start-up of the real program (Release build) to its first painted window, under a fresh
# Xvfb with no window manager, each run with a fresh HOME: the median and min-max of RUNS
# runs (default 15), and where the time goes, from the same runs:
#   exec -> main          the dynamic loader mapping and relocating the program's
#                         libraries and their constructors (startup_entry: an empty main
#                         with the same libraries), and the CPU spent by then
#   main -> Qt connected  up to the first window of the program (Qt makes a hidden one
#                         as it connects to the display)
#   -> window created     the rest of Qt's start, the main dialog and its controls
#   -> mapped, -> painted the window shown, and its contents first drawn
# and a bare Qt window of the same size for the floor. Each round runs all three, so that
# the machine's load falls on them alike. Also prints the dynamic loader's own count of
# the program's start (LD_DEBUG=statistics).
# Usage: bench/startup_time.sh [RUNS]
#   BUILD     the build tree to build and measure (build/startup-bench)
#   BASELINE  another build of the program (its binary), run in every round too: a
#             before and after in the same run
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
export BUILD=${BUILD:-build/startup-bench}

if [[ -z ${STARTUP_TIME_UNDER_XVFB:-} ]]; then
  tools/setup-deps.sh --tests
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVIERRO_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target vierro startup_probe startup_entry startup_bare_window >/dev/null
  exec tools/under-xvfb.sh 1280x1024 env STARTUP_TIME_UNDER_XVFB=1 bash "$PWD/bench/startup_time.sh" "$runs"
fi
if [[ -n ${BASELINE:-} ]]; then
  BASELINE=$(realpath "$BASELINE")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe="$BUILD/startup_probe"

# The value of NAME=value in a line of the probe's.
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

run_fresh() {
  local home
  home=$(mktemp -d "$work/home.XXXX")
  HOME=$home "$@"
}

# Runs the program under the probe and keeps its times under the prefix given.
probe_window() {
  local prefix=$1 line name value
  shift
  line=$(run_fresh "$probe" "$@" 2>/dev/null | tr '\n' ' ')
  for name in main_ms first_window_ms create_ms map_ms paint_ms; do
    value=$(field $name "$line")
    [[ -z $value ]] || echo "$value" >>"$work/$prefix$name"
  done
  echo "$line"
}

for _ in $(seq "$runs"); do
  line=$(probe_window "" "$BUILD/vierro")
  entry=$(run_fresh "$probe" --until-exit "$BUILD/startup_entry")
  field main_ms "$entry" >>"$work/entry_main_ms"
  field cpu_ms "$entry" >>"$work/entry_cpu_ms"
  bare=$(probe_window bare_ "$BUILD/startup_bare_window")
  echo "vierro: $line; startup_entry: $entry; bare Qt window: $bare"
  if [[ -n ${BASELINE:-} ]]; then
    echo "  baseline: $(probe_window baseline_ "$BASELINE")"
  fi
done

median() { sort -n "$work/$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# One line: what, its median and min-max, and the time since the step before (the
# difference of the medians).
step() {
  local what=$1 name=$2 before=${3:-}
  sort -n "$work/$name" | awk -v what="$what" -v m="$(median "$name")" -v before="${before:+$(median "$before")}" '
    NR == 1 { low = $1 } { high = $1 } END {
      printf "  %-44s %6.1f ms (%.1f-%.1f)", what, m, low, high
      if (before != "") printf "   +%.1f", m - before
      printf "\n" }'
}

echo
echo "Start-up from exec, $runs runs: median (min-max), and + the step from the line before"
echo "vierro:"
step "main entered (startup_entry)" entry_main_ms
step "  CPU spent by then (user + system)" entry_cpu_ms
step "Qt connected (its first window)" first_window_ms entry_main_ms
step "main window created" create_ms first_window_ms
step "mapped" map_ms create_ms
step "painted: the start-up" paint_ms map_ms
if [[ -n ${BASELINE:-} ]]; then
  echo "the baseline, $BASELINE:"
  step "Qt connected (its first window)" baseline_first_window_ms
  step "main window created" baseline_create_ms baseline_first_window_ms
  step "mapped" baseline_map_ms baseline_create_ms
  step "painted: the start-up" baseline_paint_ms baseline_map_ms
fi
echo "a bare Qt window:"
step "main entered" bare_main_ms
step "painted" bare_paint_ms bare_main_ms
echo
echo "Shared objects loaded at exec: vierro $(ldd "$BUILD/vierro" | wc -l), a bare Qt window $(ldd "$BUILD/startup_bare_window" | wc -l)"
echo "The dynamic loader's own count for the program's libraries (LD_DEBUG=statistics):"
"$probe" --until-exit env LD_DEBUG=statistics "$BUILD/startup_entry" 2>&1 >/dev/null |
  sed -n 's/^ *[0-9]*:[[:space:]]*//p' | grep -E 'startup time|relocation|load objects' | sed 's/^/  /'

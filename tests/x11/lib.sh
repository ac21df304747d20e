# Shared steps of the X-server tests: start the real program as the README does (the
# built binary, no arguments), find its window, take screenshots, read pixels.
# Each test runs under its own Xvfb (xvfb-run -a); VIERRO and ARTIFACTS come from CTest.
set -euo pipefail

: "${VIERRO:?path of the vierro binary}"
: "${ARTIFACTS:?folder for screenshots}"
mkdir -p "$ARTIFACTS"
TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d)
VIERRO_PID=""
WM_PID=""

cleanup() {
  [[ -n "$VIERRO_PID" ]] && kill "$VIERRO_PID" 2>/dev/null || true
  [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A small window manager, for the tests that need frames, close buttons and the
# always-on-top state.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# Prints the id of the first visible window whose name matches, waiting up to 10 s.
wait_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [[ -n "$found" ]] && break
    sleep 0.1
  done
  echo "$found"
}

# Starts the program with a fresh, empty HOME, and with the environment assignments
# given (NAME=value ...); sets VIERRO_PID and WINDOW.
start_vierro() {
  export HOME="$WORK/home"
  mkdir -p "$HOME"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
  env "$@" "$VIERRO" >"$WORK/vierro.log" 2>&1 &
  VIERRO_PID=$!
  WINDOW=$(wait_window '^Vierro$')
  [[ -n "$WINDOW" ]] || fail "no window captioned Vierro appeared"
  sleep 0.5 # the first paint
}

# Waits for the program to end; sets EXIT_STATUS.
wait_exit() {
  EXIT_STATUS=0
  for _ in $(seq 100); do
    kill -0 "$VIERRO_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$VIERRO_PID" 2>/dev/null && fail "the program did not end"
  wait "$VIERRO_PID" || EXIT_STATUS=$?
  VIERRO_PID=""
}

# The window's client area: sets WX WY WW WH (screen coordinates).
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

screenshot() {
  local name=$1
  import -window root "$ARTIFACTS/$TEST_NAME-$name.png"
  echo "$ARTIFACTS/$TEST_NAME-$name.png"
}

# Prints "r g b" of the pixel at x y of a screenshot.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
  echo
}

# How many pixels of a region are dark (text, lines): for "something is drawn here".
dark_pixels() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:
  echo
}

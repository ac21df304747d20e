# Shared steps of the X-server tests: start the real program as the README does (the
# built binary, no arguments), find its window, take screenshots, read pixels.
# Each test runs under its own Xvfb (tools/under-xvfb.sh); VIERRO and ARTIFACTS come from CTest.
set -euo pipefail

: "${VIERRO:?path of the vierro binary}"
: "${ARTIFACTS:?folder for screenshots}"
mkdir -p "$ARTIFACTS"
TEST_NAME=$(basename "$0" .sh)
# The tests' own Qt helpers (the drag source) start no session bus where there is none.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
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
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# Prints the id of the first visible window whose name matches, waiting up to TRIES
# tenths of a second (10 s by default): wait_window NAME [TRIES].
wait_window() {
  local found="" tries=${2:-100}
  for _ in $(seq "$tries"); do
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
  # A start under the sanitizers on a busy machine can take a while: up to a minute.
  WINDOW=$(wait_window '^Vierro$' 600)
  [[ -n "$WINDOW" ]] || fail "no window captioned Vierro appeared; the program said: $(tail -n 20 "$WORK/vierro.log")"
  # Under a window manager, requests such as closing reach only a window it manages.
  if [[ -n "$WM_PID" ]]; then
    for _ in $(seq 100); do
      xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
      sleep 0.1
    done
  fi
  sleep 0.5 # the first paint
}

# How many windows of the program are on the screen.
visible_windows() { xdotool search --onlyvisible --pid "$VIERRO_PID" 2>/dev/null | wc -l; }

# Waits until the program shows more visible windows than the given count (a popup
# menu, a message box); fails after 10 s.
wait_more_windows() {
  for _ in $(seq 100); do
    (($(visible_windows) > $1)) && return 0
    sleep 0.1
  done
  fail "no new window appeared"
}

# Opens the main window's window menu with a right click on the panel below its buttons
# (the menu a click there brings up) and waits until it is up; keeps a screenshot of it.
open_window_menu() {
  window_geometry
  local windows
  windows=$(visible_windows)
  xdotool mousemove $((WX + 40)) $((WY + 330)) click 3
  wait_more_windows "$windows"
  sleep 0.3
  screenshot "$1" >/dev/null
}

# Opens the About box with the window menu's last entry (the menu's screenshot named
# $1); sets ABOUT to the box's window, empty if none opened.
open_about_box() {
  open_window_menu "$1"
  xdotool key Up Return
  ABOUT=$(wait_window 'Vierroのﾊﾞｰｼﾞｮﾝ情報')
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

# A window's client area on the screen, from the X server (the main window unless an id
# is given): sets WX WY WW WH. Under a window manager that frames the window, xdotool
# counts the frame's offset twice; xwininfo does not.
window_geometry() {
  local info
  info=$(xwininfo -id "${1:-$WINDOW}")
  WX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  WY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WW=$(sed -n 's/.*Width: *//p' <<<"$info")
  WH=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# Milliseconds of the wall clock, from bash alone (EPOCHREALTIME holds microseconds).
now_ms() {
  local us=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$us / 1000))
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

# The grey levels of a region's pixels (x y w h), row by row, one line a row: for
# following a line of the drawing pixel by pixel.
grey_rows() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -depth 8 txt:- |
    awk -v w="$w" 'NR > 1 { match($0, /gray\([0-9]+\)/); printf "%s%s", substr($0, RSTART + 5, RLENGTH - 6), (++n % w ? " " : "\n") }'
}

# The distinct grey levels in a region (x y w h), one a line: a line drawn in one colour
# has one.
grey_levels() {
  grey_rows "$@" | tr ' ' '\n' | sort -nu
}

# How many pixels differ between two screenshots in a region (x y w h, screen).
differing_pixels() {
  local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6
  convert "$a" -crop "${w}x${h}+${x}+${y}" +repage "$WORK/crop-a.png"
  convert "$b" -crop "${w}x${h}+${x}+${y}" +repage "$WORK/crop-b.png"
  compare -metric AE -fuzz 5% "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 || true
  echo
}

# A desktop whose default web handler records the address it is asked to open (into
# $RECORD), so a link can be followed without a browser; sets DESKTOP_ENV to the
# environment assignments that give the program that desktop.
make_recording_desktop() {
  local desktop="$WORK/desktop"
  mkdir -p "$desktop/data/applications" "$desktop/config" "$desktop/bin" "$desktop/runtime"
  chmod 700 "$desktop/runtime"
  cat >"$desktop/bin/recorder" <<'SH'
#!/bin/sh
printf '%s\n' "$@" > "$RECORD.part" && mv "$RECORD.part" "$RECORD"
SH
  chmod +x "$desktop/bin/recorder"
  cat >"$desktop/data/applications/vierro-test-web.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$desktop/bin/recorder %u
MimeType=x-scheme-handler/https;x-scheme-handler/http;text/html;
DESKTOP
  printf '[Default Applications]\nx-scheme-handler/https=vierro-test-web.desktop\nx-scheme-handler/http=vierro-test-web.desktop\ntext/html=vierro-test-web.desktop\n' \
    >"$desktop/config/mimeapps.list"
  export RECORD="$WORK/opened"
  # A desktop session has a runtime folder; without one GLib makes ~/.cache instead.
  DESKTOP_ENV=(XDG_DATA_HOME="$desktop/data" XDG_CONFIG_HOME="$desktop/config" XDG_DATA_DIRS="$desktop/none"
               XDG_CONFIG_DIRS="$desktop/none" XDG_RUNTIME_DIR="$desktop/runtime")
}

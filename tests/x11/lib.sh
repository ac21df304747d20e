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
  [[ -n "${DRAG_SOURCE_PID:-}" ]] && kill "$DRAG_SOURCE_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# What the programs the test started said (each writes into a log of its own in WORK,
# named after it), for the report of a failure.
programs_said() {
  local log
  for log in "$WORK"/*.log; do
    [[ -s $log ]] || continue
    echo "--- $(basename "$log" .log) said:"
    tail -n 20 "$log"
  done
}

fail() {
  echo "FAIL: $*" >&2
  programs_said >&2
  exit 1
}

# wait_until COMMAND [ARG...]: runs the command every tenth of a second until it
# succeeds; false once a minute has passed without. Every wait of the tests is for a
# condition and bounded so: on a busy machine (two cores shared with other work, the
# sanitizers' build) a step can take many times as long as it usually does, and a minute
# is far beyond any wait that ends at all.
wait_until() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# A small window manager, for the tests that need frames, close buttons and the
# always-on-top state.
start_wm() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  wait_until wm_running || fail "the window manager did not start"
}

wm_running() {
  kill -0 "$WM_PID" 2>/dev/null || fail "the window manager ended"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

# Prints the id of the first visible window whose name matches, waited for; nothing if
# none comes: wait_window NAME.
wait_window() {
  FOUND=""
  wait_until window_named "$1" || true
  echo "$FOUND"
}

window_named() {
  FOUND=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
  [[ -n "$FOUND" ]]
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
  # Under a window manager, requests such as closing reach only a window it manages.
  if [[ -n "$WM_PID" ]]; then
    wait_until framed || fail "the window manager did not frame the window"
  fi
  wait_until painted || fail "the window was not painted"
}

framed() { xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# The window shows its panel and its four empty panes: much of it is the panel's light
# background, and much the panes' black.
painted() {
  local shown
  shown=$(import -window "$WINDOW" png:- 2>/dev/null | convert - -sample 25% -depth 8 txt:- 2>/dev/null |
    awk -F'[(,)]' 'NR > 1 { n++; if ($3 > 200 && $4 > 200 && $5 > 200) light++; else if ($3 < 30 && $4 < 30 && $5 < 30) dark++ }
                   END { print (light > n / 10 && dark > n / 4) ? "yes" : "no" }')
  [[ $shown == yes ]]
}

# How many windows of the program are on the screen.
visible_windows() { xdotool search --onlyvisible --pid "$VIERRO_PID" 2>/dev/null | wc -l; }

# The program's first visible window other than the main one (a message box, a menu).
other_window() { xdotool search --onlyvisible --pid "$VIERRO_PID" 2>/dev/null | grep -vx "$WINDOW" | head -n1; }

# wait_active WINDOW WHAT: until the window manager has given the window the focus, so
# that the keys typed next go to it.
wait_active() { wait_until is_active "$1" || fail "$2 did not get the focus"; }
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# Waits until the program shows more visible windows than the given count (a popup
# menu, a message box).
wait_more_windows() {
  wait_until more_windows_than "$1" || fail "no new window appeared"
}

more_windows_than() { (($(visible_windows) > $1)); }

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
# $1) and waits until it has drawn its version text; sets ABOUT to the box's window,
# empty if none opened.
open_about_box() {
  open_window_menu "$1"
  xdotool key Up Return
  ABOUT=$(wait_window 'Vierroのﾊﾞｰｼﾞｮﾝ情報')
  [[ -z "$ABOUT" ]] || wait_until about_box_drawn || fail "the About box drew no version text"
}

about_box_drawn() {
  local WX WY WW WH
  window_geometry "$ABOUT"
  (($(dark_pixels "$(screenshot about-box)" $((WX + 70)) $((WY + 16)) 200 14) > 30))
}

# Whether no About box is shown.
about_box_gone() { [[ -z "$(xdotool search --onlyvisible --name 'Vierroのﾊﾞｰｼﾞｮﾝ情報' 2>/dev/null || true)" ]]; }

# Waits for the program to end; sets EXIT_STATUS.
wait_exit() {
  EXIT_STATUS=0
  wait_until program_ended || fail "the program did not end"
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

program_ended() { ! kill -0 "$VIERRO_PID" 2>/dev/null; }

# The work area, as the window manager says it: sets AX AY AW AH.
work_area() {
  read -r AX AY AW AH < <(xprop -root _NET_WORKAREA | sed 's/.*= *//; s/,//g' | cut -d' ' -f1-4)
}

# The main window with the frame the window manager put round it: sets FX FY FW FH,
# and FL FR FT FB (the frame's sides).
frame_geometry() {
  window_geometry
  read -r FL FR FT FB < <(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
  FX=$((WX - FL)) FY=$((WY - FT)) FW=$((WW + FL + FR)) FH=$((WH + FT + FB))
}

# frame_is "X Y W H": whether the frame is there and that large.
frame_is() { frame_geometry; [[ "$FX $FY $FW $FH" == "$1" ]]; }

# move_frame X Y: the window manager moves the main window's frame there, as a drag of
# its title bar would.
move_frame() {
  frame_geometry
  wmctrl -i -r "$WINDOW" -e "0,$(($1 + FL)),$(($2 + FT)),-1,-1"
  wait_until frame_is "$1 $2 $FW $FH" || fail "the window manager did not move the frame to $1,$2: it is at $FX,$FY"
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

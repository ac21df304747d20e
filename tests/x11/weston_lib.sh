# Shared steps of the Wayland tests (sourced after lib.sh): a real Wayland compositor,
# weston, nested in the test's X server, so that it has a seat for input and its output
# can be photographed from outside; with XWayland it also serves X clients. weston runs
# as root too, but wants a runtime folder: the test makes one. Every wait is bounded by a
# minute and fails with what the awaited program said.

WESTON_PID=""
WESTON_SOCKET=wayland-vierro
# weston's output, at the top left of the test's X server, in the server's pixels; a
# test may set them, and OUTPUT_SCALE, before it sources this file.
OUTPUT_W=${OUTPUT_W:-1200}
OUTPUT_H=${OUTPUT_H:-900}
OUTPUT_SCALE=${OUTPUT_SCALE:-1}

trap '[[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null; cleanup' EXIT

# start_weston [--xwayland]: starts the compositor; sets OUTER_DISPLAY (the test's X
# server) and, with XWayland, XWAYLAND_DISPLAY.
start_weston() {
  OUTER_DISPLAY=$DISPLAY
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The output's size is given to weston in its own (logical) pixels.
  weston --backend=x11-backend.so --use-pixman --no-config --socket="$WESTON_SOCKET" \
    --width=$((OUTPUT_W / OUTPUT_SCALE)) --height=$((OUTPUT_H / OUTPUT_SCALE)) --scale="$OUTPUT_SCALE" \
    --log="$WORK/weston.log" "$@" >/dev/null 2>&1 &
  WESTON_PID=$!
  weston_wait "weston did not start" "$WORK/weston.log" test -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET"
  # Its desktop is drawn: most of the output is no longer black.
  weston_wait "weston drew no desktop" "$WORK/weston.log" desktop_drawn
  if [[ " $* " == *" --xwayland "* ]]; then
    weston_wait "weston started no XWayland" "$WORK/weston.log" \
      grep -q 'xserver listening on display :[0-9]*' "$WORK/weston.log"
    XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log")
  fi
}

desktop_drawn() { (($(black_pixels "$(compositor_screenshot desktop)") < OUTPUT_W * OUTPUT_H / 2)); }

# weston_wait WHAT LOG COMMAND...: runs the command every tenth of a second until it
# succeeds; after a minute fails with WHAT and the end of LOG, the awaited program's.
weston_wait() {
  local what=$1 log=$2 deadline=$((SECONDS + 60))
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what (waited a minute); $(basename "$log") ends: $(tail -n 5 "$log" 2>/dev/null)"
    sleep 0.1
  done
}

# What the compositor shows, taken from the test's X server; prints the file's name.
compositor_screenshot() {
  local file="$ARTIFACTS/$TEST_NAME-$1.png"
  DISPLAY=$OUTER_DISPLAY import -window root -crop "${OUTPUT_W}x${OUTPUT_H}+0+0" +repage "$file"
  echo "$file"
}

# How many pixels of a screenshot are black, as the empty panes are.
black_pixels() {
  convert "$1" -precision 16 -colorspace gray -threshold 4% -format '%[fx:int(w*h*(1-mean))]' info:
  echo
}

# regions SHOT COLOUR FUZZ MIN_AREA: the connected regions of the screenshot in the colour
# (within FUZZ percent) of at least MIN_AREA pixels, one "W H X Y" a line, top to bottom.
regions() {
  # The colour is marked first, so that the fuzz does not take other colours for white.
  convert "$1" -fuzz "$3%" -fill 'rgb(1,2,3)' -opaque "$2" -fuzz 0 -fill black +opaque 'rgb(1,2,3)' \
    -fill white -opaque 'rgb(1,2,3)' \
    -define connected-components:verbose=true -define connected-components:area-threshold="$4" \
    -connected-components 4 null: |
    awk '$NF == "srgb(255,255,255)" { split($2, g, /[x+]/); print g[1], g[2], g[3], g[4] }' | sort -k4,4n -k3,3n
}

# weston_drag FROM_X FROM_Y TO_X TO_Y: presses the pointer at one point of the output,
# moves it in steps, as a hand does, and lets go at the other. Input reaches weston
# through its window on the test's X server; the pointer enters that window first, for
# weston takes a pointer that is already inside for one that is not there.
weston_drag() {
  local fx=$1 fy=$2 tx=$3 ty=$4 steps=10
  local pointer=(env DISPLAY="$OUTER_DISPLAY" xdotool)
  "${pointer[@]}" mousemove $((OUTPUT_W + 10)) $((OUTPUT_H + 10))
  sleep 0.1
  "${pointer[@]}" mousemove "$fx" "$fy"
  sleep 0.2
  "${pointer[@]}" mousedown 1
  sleep 0.2
  for i in $(seq $steps); do
    "${pointer[@]}" mousemove $((fx + (tx - fx) * i / steps)) $((fy + (ty - fy) * i / steps))
    sleep 0.05
  done
  sleep 0.2
  "${pointer[@]}" mouseup 1
}

# Shared steps of the Wayland tests (sourced after lib.sh): a real Wayland compositor,
# weston, nested in the test's X server, so that it has a seat for input and its output
# can be photographed from outside; with XWayland it also serves X clients. weston runs
# as root too, but wants a runtime folder: the test makes one.

WESTON_PID=""
WESTON_SOCKET=wayland-vierro
# weston's output, at the top left of the test's X server.
OUTPUT_W=1200
OUTPUT_H=900

trap '[[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null; cleanup' EXIT

# start_weston [--xwayland]: starts the compositor; sets OUTER_DISPLAY (the test's X
# server) and, with XWayland, XWAYLAND_DISPLAY.
start_weston() {
  OUTER_DISPLAY=$DISPLAY
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --use-pixman --no-config --socket="$WESTON_SOCKET" \
    --width=$OUTPUT_W --height=$OUTPUT_H --log="$WORK/weston.log" "$@" >/dev/null 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 100); do
    [[ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ]] && break
    sleep 0.1
  done
  [[ -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" ]] || fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
  # Its desktop is drawn: most of the output is no longer black.
  for _ in $(seq 100); do
    (($(black_pixels "$(compositor_screenshot desktop)") < OUTPUT_W * OUTPUT_H / 2)) && break
    sleep 0.1
  done
  if [[ " $* " == *" --xwayland "* ]]; then
    for _ in $(seq 100); do
      XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log")
      [[ -n "$XWAYLAND_DISPLAY" ]] && return 0
      sleep 0.1
    done
    fail "weston started no XWayland: $(tail -n 5 "$WORK/weston.log")"
  fi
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

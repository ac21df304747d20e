# Shared steps of the drop and transport tests (sourced after lib.sh): real XDND drags
# from a small drag source, as from a file manager, onto the panes of the real window,
# and what the panes show afterwards.
: "${DRAG_SOURCE:?path of the drag_source helper}"
: "${CLIPS:?folder of the generated clips}"

# Bottom right, clear of the window however large the layout makes it.
read -r SCREEN_W SCREEN_H < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
SOURCE_X=$((SCREEN_W - 160))
SOURCE_Y=$((SCREEN_H - 124))

# The panes' sizes as the layout has them; the grid is worked out from them.
PANE_W=(224 224 224 224)
PANE_H=(170 170 170 170)

# Sets PX PY: the client coordinates of the pane's top left corner.
pane_origin() {
  local i=$1
  local w0=${PANE_W[0]} w2=${PANE_W[2]} h0=${PANE_H[0]} h1=${PANE_H[1]}
  local x2=$((179 + (w0 > w2 ? w0 : w2) + 10)) y2=$((24 + (h0 > h1 ? h0 : h1) + 10))
  case $i in
    0) PX=179 PY=24 ;;
    1) PX=$x2 PY=24 ;;
    2) PX=179 PY=$y2 ;;
    3) PX=$x2 PY=$y2 ;;
  esac
}

# Sets EW EH: the window's size for the panes' sizes.
expected_window_size() {
  pane_origin 3
  local r1=$((PX + PANE_W[1])) r3=$((PX + PANE_W[3])) b2=$((PY + PANE_H[2])) b3=$((PY + PANE_H[3]))
  EW=$(((r1 > r3 ? r1 : r3) + 20))
  local bottom=$((b2 > b3 ? b2 : b3))
  # The control panel's frame ends at 284 px: the window never cuts it off.
  EH=$(((bottom > 284 ? bottom : 284) + 40))
}

# The screen's scale factor in percent (Xft.dpi over 96): the program lays out in
# logical pixels, the X server counts device pixels.
SCALE_PERCENT=${SCALE_PERCENT:-100}

# A length in logical pixels, in device pixels, rounded as Qt rounds it.
device_px() {
  echo $((($1 * SCALE_PERCENT + 50) / 100))
}

# Screen coordinates of a pane's centre: sets CX CY.
pane_centre() {
  window_geometry
  pane_origin "$1"
  CX=$((WX + $(device_px $((PX + PANE_W[$1] / 2)))))
  CY=$((WY + $(device_px $((PY + PANE_H[$1] / 2)))))
}

# Until the drag source has said WORD (dragging, dropped), up to 10 s: await_source LOG WORD.
await_source() {
  for _ in $(seq 100); do
    grep -q "^$2" "$1" && return 0
    sleep 0.1
  done
}

# drag_onto X Y FILE...: presses on the drag source, moves in steps to the screen point
# and lets go there, or with DRAG_CANCEL set calls the drag off there with Escape;
# DRAG_OPTIONS go to the drag source. Sets DROP_ACTION (0: called off or refused, 1: the
# target took a copy, 2: a move).
drag_onto() {
  local tx=$1 ty=$2
  shift 2
  local log="$WORK/drag_source.log"
  : >"$log"
  # Unscaled, so that it stands where it is told on any screen.
  QT_ENABLE_HIGHDPI_SCALING=0 "$DRAG_SOURCE" --at "$SOURCE_X,$SOURCE_Y" --seconds 60 ${DRAG_OPTIONS:-} "$@" >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 100); do
    grep -q '^ready' "$log" && break
    sleep 0.1
  done
  grep -q '^ready' "$log" || fail "the drag source did not start: $(cat "$log")"
  local sx=$((SOURCE_X + 60)) sy=$((SOURCE_Y + 40)) steps=10
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  for i in $(seq $steps); do
    xdotool mousemove $((sx + (tx - sx) * i / steps)) $((sy + (ty - sy) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  # Called off once the source holds the keys, the drag ends with the button still held.
  if [[ -n ${DRAG_CANCEL:-} ]]; then
    await_source "$log" dragging
    xdotool key Escape
    await_source "$log" dropped
  fi
  xdotool mouseup 1
  await_source "$log" dropped
  DROP_ACTION=$(sed -n 's/^dropped //p' "$log")
  # The target has read the names by the time it answered the drop.
  sleep 0.5
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "$DROP_ACTION" ]] || fail "the drag did not end: $(cat "$log")"
}

# Names the colour of "r g b": red, green, blue, yellow, magenta, black, or other.
colour_name() {
  local r=$1 g=$2 b=$3 hi=180 lo=80
  if ((r > hi && g < lo && b < lo)); then echo red
  elif ((r < lo && g > 100 && b < lo)); then echo green
  elif ((r < lo && g < lo && b > hi)); then echo blue
  elif ((r > hi && g > hi && b < lo)); then echo yellow
  elif ((r > hi && g < lo && b > hi)); then echo magenta
  elif ((r < 30 && g < 30 && b < 30)); then echo black
  else echo other
  fi
}

# The colour at the pane's centre on a fresh screenshot named NAME: sets COLOUR and SHOT.
pane_colour() {
  local pane=$1 name=$2
  pane_centre "$pane"
  SHOT=$(screenshot "$name")
  COLOUR=$(colour_name $(pixel "$SHOT" "$CX" "$CY"))
}

# drop_on_pane PANE FILE W H COLOUR: drags the file onto the pane's centre; the pane then
# takes W x H and shows COLOUR (waited for).
drop_on_pane() {
  local pane=$1 file=$2 w=$3 h=$4 colour=$5
  pane_centre "$pane"
  drag_onto "$CX" "$CY" "$file"
  [[ $DROP_ACTION -eq 1 ]] || fail "the drop on pane $pane was not taken as a copy (action $DROP_ACTION)"
  PANE_W[$pane]=$w
  PANE_H[$pane]=$h
  for try in $(seq 20); do
    pane_colour "$pane" "pane$pane-$colour"
    [[ $COLOUR == "$colour" ]] && return 0
    sleep 0.5
  done
  fail "pane $pane shows $COLOUR, not $colour, after dropping $file"
}

# click_client X Y: a click at client coordinates of the window.
click_client() {
  window_geometry
  xdotool mousemove $((WX + $1)) $((WY + $2))
  sleep 0.1
  xdotool click 1
  sleep 0.3
}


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

# drag_onto X Y FILE...: presses on the drag source, moves in steps to the screen point
# and lets go there, or with DRAG_CANCEL set calls the drag off there with Escape;
# DRAG_OPTIONS go to the drag source. Sets DROP_ACTION (0: called off or refused, 1: the
# target took a copy, 2: a move). The source leaves the screen when the drag ends and
# stays until the next drag, or the end of the test: the target reads the names from it
# after the drop.
DRAG_SOURCE_PID=""
drag_onto() {
  local tx=$1 ty=$2
  shift 2
  DRAG_LOG="$WORK/drag_source.log"
  end_drag_source
  : >"$DRAG_LOG"
  # Unscaled, so that it stands where it is told on any screen.
  QT_ENABLE_HIGHDPI_SCALING=0 "$DRAG_SOURCE" --at "$SOURCE_X,$SOURCE_Y" --seconds 600 ${DRAG_OPTIONS:-} "$@" >"$DRAG_LOG" 2>&1 &
  DRAG_SOURCE_PID=$!
  wait_until drag_source_says ready || fail "the drag source did not start"
  local sx=$((SOURCE_X + 60)) sy=$((SOURCE_Y + 40)) steps=10
  # Each step a little after the last, as a hand moves, for the source to send it on.
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  wait_until drag_source_says dragging || fail "the press on the drag source started no drag"
  for i in $(seq $steps); do
    xdotool mousemove $((sx + (tx - sx) * i / steps)) $((sy + (ty - sy) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  # Called off while the source holds the keys, the drag ends with the button still held.
  if [[ -n ${DRAG_CANCEL:-} ]]; then
    xdotool key Escape
    wait_until drag_source_says dropped || fail "Escape did not call the drag off"
  fi
  xdotool mouseup 1
  wait_until drag_source_says dropped || fail "the drag did not end"
  DROP_ACTION=$(sed -n 's/^dropped //p' "$DRAG_LOG")
}

drag_source_says() { grep -q "^$1" "$DRAG_LOG"; }

end_drag_source() {
  [[ -n $DRAG_SOURCE_PID ]] || return 0
  kill "$DRAG_SOURCE_PID" 2>/dev/null || true
  wait "$DRAG_SOURCE_PID" 2>/dev/null || true
  DRAG_SOURCE_PID=""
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
  wait_until pane_shows "$pane" "$colour" || fail "pane $pane shows $COLOUR, not $colour, after dropping $file"
}

pane_shows() {
  pane_colour "$1" "pane$1-$2"
  [[ $COLOUR == "$2" ]]
}

# click_client X Y: a click at client coordinates of the window.
click_client() {
  window_geometry
  xdotool mousemove $((WX + $1)) $((WY + $2))
  sleep 0.1
  xdotool click 1
  sleep 0.3
}


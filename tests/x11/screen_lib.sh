# Shared steps of the tests that check the screen itself (sourced after drop_lib.sh):
# what the X server shows of the pane grid, pixel by pixel (screen_check), against the
# rectangles the layout gives the panes, and drops of flat-colour clips.
: "${SCREEN_CHECK:?path of the screen_check helper}"

SCALE=$(awk "BEGIN { print $SCALE_PERCENT / 100 }")
# The grid: right of the control panel (whose frame ends at 161 px), the whole height.
GRID=170,0
PANE_COLOUR=(black black black black)

# As a desktop set to SCALE_PERCENT tells its programs.
set_scale() {
  ((SCALE_PERCENT != 100)) || return 0
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * SCALE_PERCENT / 100))"
}

# expect_screen STEP: the grid shows the panes where the layout has them, waited for.
expect_screen() {
  local args=() result
  for pane in 0 1 2 3; do
    pane_origin $pane
    args+=(--pane "$PX,$PY,${PANE_W[$pane]},${PANE_H[$pane]},${PANE_COLOUR[$pane]}")
  done
  if ! result=$("$SCREEN_CHECK" --window "$WINDOW" --scale "$SCALE" --grid "$GRID" --wait 60 "${args[@]}"); then
    screenshot "$(tr -c 'a-z0-9\n' - <<<"$1")" >/dev/null
    fail "after $1:"$'\n'"$result"
  fi
}

# drop_flat PANE COLOUR WxH [SHOWN]: drops that flat clip on the pane's centre; the pane
# then shows it at its size, or at SHOWN (WxH) when given.
drop_flat() {
  local pane=$1 colour=$2 size=$3 shown=${4:-$3}
  pane_centre "$pane"
  drag_onto "$CX" "$CY" "$CLIPS/flat_${colour}_$size.mp4"
  [[ $DROP_ACTION -eq 1 ]] || fail "the drop on pane $pane was not taken (action $DROP_ACTION)"
  PANE_W[$pane]=${shown%x*}
  PANE_H[$pane]=${shown#*x}
  PANE_COLOUR[$pane]=$colour
  expect_screen "the $size $colour clip dropped on pane $pane"
}

#!/usr/bin/env bash
# What the X server shows of the pane grid, read back from the root window after every
# step: flat-colour clips of distinct sizes dropped in orders that move panes already
# showing a picture (3, 2, 1, 0; a pane made larger than its neighbour; a smaller clip
# that pulls the others back in), and a failed drop's message box, the window menu and
# the About box opened and closed over empty panes. After each step every pixel of the
# grid must be right: each pane's rectangle, as the layout gives it, its clip's colour
# whole (an empty pane black), and nothing but the window's background around them.
# SCALE_PERCENT sets the screen's scale (Xft.dpi), 100 by default.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
: "${SCREEN_CHECK:?path of the screen_check helper}"
TEST_NAME=screen_truth_$SCALE_PERCENT

# As a desktop set to a scale tells its programs (once the window manager holds the
# server: Xvfb forgets everything when its last client leaves).
set_scale() {
  ((SCALE_PERCENT != 100)) || return 0
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * SCALE_PERCENT / 100))"
}
SCALE=$(awk "BEGIN { print $SCALE_PERCENT / 100 }")
# The grid: right of the control panel (whose frame ends at 161 px), the whole height.
GRID=170,0
PANE_COLOUR=(black black black black)

visible_windows() { xdotool search --onlyvisible --pid "$VIERRO_PID" 2>/dev/null | wc -l; }

# expect_screen STEP: the grid shows the panes where the layout has them, waited for.
expect_screen() {
  local args=() result
  for pane in 0 1 2 3; do
    pane_origin $pane
    args+=(--pane "$PX,$PY,${PANE_W[$pane]},${PANE_H[$pane]},${PANE_COLOUR[$pane]}")
  done
  if ! result=$("$SCREEN_CHECK" --window "$WINDOW" --scale "$SCALE" --grid "$GRID" --wait 5 "${args[@]}"); then
    screenshot "$(tr -c 'a-z0-9\n' - <<<"$1")" >/dev/null
    fail "after $1:"$'\n'"$result"
  fi
}

# drop_flat PANE COLOUR WxH: drops that flat clip on the pane's centre.
drop_flat() {
  local pane=$1 colour=$2 size=$3
  pane_centre "$pane"
  drag_onto "$CX" "$CY" "$CLIPS/flat_${colour}_$size.mp4"
  [[ $DROP_ACTION -eq 1 ]] || fail "the drop on pane $pane was not taken (action $DROP_ACTION)"
  PANE_W[$pane]=${size%x*}
  PANE_H[$pane]=${size#*x}
  PANE_COLOUR[$pane]=$colour
  expect_screen "the $size $colour clip dropped on pane $pane"
}

# wait_windows N WHAT: until the program shows N windows.
wait_windows() {
  for _ in $(seq 50); do
    (($(visible_windows) == $1)) && return 0
    sleep 0.1
  done
  fail "$2: the program shows $(visible_windows) windows, not $1"
}

# Boxes and menus over the panes, each closed again.
failed_drop_box() {
  pane_centre "$1"
  drag_onto "$CX" "$CY" "$CLIPS/text_named.mp4"
  wait_windows 2 "a text file dropped on pane $1"
  sleep 0.3
  xdotool key Return
  wait_windows 1 "the failed drop's box answered"
  expect_screen "the failed drop's message box over pane $1, closed"
}

window_menu() {
  # A right click on the window itself, in the gap right of pane 0.
  window_geometry
  pane_origin 1
  xdotool mousemove $((WX + $(device_px $((PX - 5))))) $((WY + $(device_px 60))) click 3
  wait_windows 2 "the window menu"
  sleep 0.3
  xdotool key Escape
  wait_windows 1 "the window menu closed with Escape"
  expect_screen "the window menu, closed"
}

about_box() {
  window_geometry
  pane_origin 1
  xdotool mousemove $((WX + $(device_px $((PX - 5))))) $((WY + $(device_px 60))) click 3
  wait_windows 2 "the window menu"
  sleep 0.3
  xdotool key Up Return # the About entry is the menu's last
  [[ -n "$(wait_window 'Vierroのﾊﾞｰｼﾞｮﾝ情報')" ]] || fail "the About box did not open"
  sleep 0.3
  xdotool key Escape
  wait_windows 1 "the About box closed with Escape"
  expect_screen "the About box, closed"
}

start_wm
set_scale
start_vierro
expect_screen "the start"
failed_drop_box 0
window_menu
about_box

# 3, 2, 1, 0: the drops on panes 1 and 0 move the panes below and right of them, which
# already show their pictures.
drop_flat 3 cyan 360x200
drop_flat 2 magenta 160x300
failed_drop_box 1
window_menu
drop_flat 1 yellow 240x180
drop_flat 0 red 480x270
# A smaller clip pulls the others back in; a pane made larger than the one above it
# pushes the right column out; a taller one on the top row pushes the bottom row down.
drop_flat 0 orange 200x120
drop_flat 2 blue 400x300
drop_flat 1 green 320x240
drop_flat 3 yellow 240x180
about_box
window_menu
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"

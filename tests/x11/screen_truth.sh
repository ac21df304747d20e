#!/usr/bin/env bash
# What the X server shows of the pane grid, read back from the root window after every
# step: flat-colour clips of distinct sizes dropped in orders that move panes already
# showing a picture (3, 2, 1, 0; a pane made larger than its neighbour; a smaller clip
# that pulls the others back in), a drag called off over a pane showing a picture, a
# failed drop's message box over empty panes and over one showing a picture, the window
# menu and the About box opened and closed over empty panes, a pane's tool tip shown and
# gone, and a file of sound alone. After each step every pixel of the
# grid must be right: each pane's rectangle, as the layout gives it, its clip's colour
# whole (an empty pane black), and nothing but the window's background around them.
# SCALE_PERCENT sets the screen's scale (Xft.dpi), 100 by default.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/screen_lib.sh"
TEST_NAME=screen_truth_$SCALE_PERCENT

# wait_windows N WHAT: until the program shows N windows.
wait_windows() {
  wait_until windows_shown "$1" || fail "$2: the program shows $(visible_windows) windows, not $1"
}

windows_shown() { (($(visible_windows) == $1)); }

# Boxes and menus over the panes, each closed again. A failed drop empties its pane,
# which keeps its size until the next layout.
failed_drop_box() {
  pane_centre "$1"
  drag_onto "$CX" "$CY" "$CLIPS/text_named.mp4"
  wait_windows 2 "a text file dropped on pane $1"
  wait_active "$(other_window)" "the failed drop's box"
  xdotool key Return
  wait_windows 1 "the failed drop's box answered"
  PANE_COLOUR[$1]=black
  expect_screen "the failed drop's message box over pane $1, closed"
}

# A drag over a pane, called off there with Escape: the pane keeps what it shows.
cancelled_drag() {
  pane_centre "$1"
  DRAG_CANCEL=1 drag_onto "$CX" "$CY" "$CLIPS/flat_green_320x240.mp4"
  [[ $DROP_ACTION -eq 0 ]] || fail "the drag called off over pane $1 ended with action $DROP_ACTION"
  expect_screen "a drag over pane $1, called off"
}

# The window menu, by a right click on the window itself in the gap right of pane 0.
open_window_menu_over_panes() {
  window_geometry
  pane_origin 1
  xdotool mousemove $((WX + $(device_px $((PX - 5))))) $((WY + $(device_px 60))) click 3
  wait_windows 2 "the window menu"
  sleep 0.3
}

window_menu() {
  open_window_menu_over_panes
  xdotool key Escape
  wait_windows 1 "the window menu closed with Escape"
  expect_screen "the window menu, closed"
}

about_box() {
  open_window_menu_over_panes
  xdotool key Up Return # the About entry is the menu's last
  local about
  about=$(wait_window 'Vierroのﾊﾞｰｼﾞｮﾝ情報')
  [[ -n "$about" ]] || fail "the About box did not open"
  wait_active "$about" "the About box"
  xdotool key Escape
  wait_windows 1 "the About box closed with Escape"
  expect_screen "the About box, closed"
}

# A pane's tool tip (its file's name), shown and gone again.
tool_tip() {
  pane_centre "$1"
  xdotool mousemove "$CX" "$CY"
  sleep 0.2
  xdotool mousemove $((CX + 2)) "$CY"
  wait_windows 2 "the tool tip of pane $1"
  window_geometry
  xdotool mousemove $((WX + 20)) $((WY + 20))
  wait_windows 1 "the tool tip of pane $1, gone"
  expect_screen "pane $1's tool tip, gone"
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
# Over a pane showing a picture: a drag called off, and a failed drop, whose pane goes
# black whole, under the pointer too.
cancelled_drag 0
failed_drop_box 0
# A smaller clip pulls the others back in; a pane made larger than the one above it
# pushes the right column out; a taller one on the top row pushes the bottom row down.
drop_flat 0 orange 200x120
drop_flat 2 blue 400x300
drop_flat 1 green 320x240
drop_flat 3 yellow 240x180
about_box
window_menu
tool_tip 0
# Sound alone: the pane takes its empty size and shows the file's name.
pane_centre 3
drag_onto "$CX" "$CY" "$CLIPS/tone.m4a"
PANE_W[3]=224 PANE_H[3]=170 PANE_COLOUR[3]=name
expect_screen "a sound file dropped on pane 3"
screenshot end >/dev/null
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"

#!/usr/bin/env bash
# The window stays where the user put it: moved by the window manager against the work
# area's right edge, and partly off its left and bottom edges, then given clips that
# make it grow, keep its size and make it shrink. Only a growth moves it, back by as much
# as the growth would take it past the right or the bottom edge; what was outside before
# stays outside.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

# The frame's size for the panes' sizes (the layout sizes the window with its frame):
# sets EFW EFH.
expected_frame_size() {
  expected_window_size
  EFW=$EW EFH=$EH
}

# expect_frame WHAT X Y: after WHAT, the frame is at X,Y with the size the layout gives
# the panes.
expect_frame() {
  expected_frame_size
  wait_until frame_is "$2 $3 $EFW $EFH" ||
    fail "$1: the frame is ${FW}x${FH} at $FX,$FY, not ${EFW}x${EFH} at $2,$3"
  echo "$1: the frame is ${FW}x${FH} at $FX,$FY"
}

start_wm
start_vierro
work_area

# Against the right edge: a growth takes the window back by its growth, a clip of the
# same size leaves it, a smaller one leaves it where it is.
frame_geometry
move_frame $((AX + AW - FW)) 100
drop_on_pane 0 "$CLIPS/blue_640x360.mp4" 640 360 blue
expected_frame_size
expect_frame "a larger clip against the right edge" $((AX + AW - EFW)) 100
x=$FX
drop_on_pane 0 "$CLIPS/blue_640x360.mp4" 640 360 blue
expect_frame "the same clip again" "$x" 100
drop_on_pane 0 "$CLIPS/red_320x240.mp4" 320 240 red
expect_frame "a smaller clip" "$x" 100

# Partly off the left and the bottom edges: a clip of the same size leaves it there; a
# taller one takes it up by as much as it grows, so that its bottom stays as far out as
# it was, and leaves it off the left edge.
move_frame -150 $((AY + AH - FH + 80))
y=$FY height=$FH
drop_on_pane 0 "$CLIPS/red_320x240.mp4" 320 240 red
expect_frame "the same clip again, partly off the edges" -150 "$y"
drop_on_pane 1 "$CLIPS/blue_640x360.mp4" 640 360 blue
expected_frame_size
expect_frame "a taller clip, partly off the bottom" -150 $((y - (EFH - height)))

# In the middle, a growth that stays inside moves nothing.
move_frame 300 200
drop_on_pane 2 "$CLIPS/rotated_90.mp4" 240 320 magenta
expect_frame "a larger clip in the middle" 300 200

#!/usr/bin/env bash
# On a screen too small for the pictures, those larger than a pane's share of the work
# area are shown scaled down, keeping their shape, and so are the empty panes, so that
# the window stays inside the work area with every picture whole: four empty panes, a
# 1280x720 clip, with the window first moved to the middle of the screen, a 360x640 one
# beside it with the window flush with the work area's right and bottom edges, then a
# 2560x1600 one. Four 160x90 clips leave the whole control panel in the
# window. SCALE_PERCENT sets the screen's scale (Xft.dpi), 100 by default.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/screen_lib.sh"
TEST_NAME=window_fits_screen_$SCALE_PERCENT

# A picture's size once fitted in a pane's share of the work area: the part that four
# panes may take beside the panel (the grid starts at 179, 24), the gaps (10) and the
# margins that hold the frame (20 and 40), halved; in logical pixels, of a work area
# that Qt gives in them, rounded.
fitted() {
  local w=${1%x*} h=${1#*x} lw lh
  work_area
  lw=$(((AW * 100 + SCALE_PERCENT / 2) / SCALE_PERCENT)) lh=$(((AH * 100 + SCALE_PERCENT / 2) / SCALE_PERCENT))
  awk -v w="$w" -v h="$h" -v rw=$(((lw - 179 - 10 - 20) / 2)) -v rh=$(((lh - 24 - 10 - 40) / 2)) 'BEGIN {
    s = 1; if (rw / w < s) s = rw / w; if (rh / h < s) s = rh / h
    printf "%dx%d\n", int(w * s + 0.5), int(h * s + 0.5) }'
}

# The window with its frame inside the work area.
expect_inside_work_area() {
  work_area
  frame_geometry
  ((FX >= AX && FY >= AY && FX + FW <= AX + AW && FY + FH <= AY + AH)) ||
    fail "$1: the window's frame ${FW}x${FH}+${FX}+${FY} is not inside the work area ${AW}x${AH}+${AX}+${AY}"
  echo "$1: the frame is ${FW}x${FH}+${FX}+${FY} in the work area ${AW}x${AH}+${AX}+${AY}"
}

start_wm
set_scale
start_vierro
empty=$(fitted 224x170)
PANE_W=("${empty%x*}" "${empty%x*}" "${empty%x*}" "${empty%x*}")
PANE_H=("${empty#*x}" "${empty#*x}" "${empty#*x}" "${empty#*x}")
expect_screen "the start"
expect_inside_work_area "four empty panes"
# In the middle of the room the work area leaves it.
work_area
frame_geometry
move_frame $((AX + (AW - FW) / 2)) $((AY + (AH - FH) / 2))

drop_flat 0 red 1280x720 "$(fitted 1280x720)"
expect_inside_work_area "a 1280x720 clip on pane 0"
# Flush with the right and the bottom edges, where a pixel of rounding from the scale
# would take it off the screen.
frame_geometry
move_frame $((AX + AW - FW)) $((AY + AH - FH))
drop_flat 1 blue 360x640 "$(fitted 360x640)"
expect_inside_work_area "a 360x640 clip beside it, the window flush with the edges"
drop_flat 3 green 2560x1600 "$(fitted 2560x1600)"
expect_inside_work_area "a 2560x1600 clip on pane 3"

# Pictures that fit are shown at their own size.
for pane in 0 1 3; do
  drop_flat $pane orange 160x90
done
drop_flat 2 orange 160x90
expect_inside_work_area "four 160x90 clips"
# 消音 (14, 149 to 85, 167 units) and the panel's frame (to 175 units: 284 px) are in
# the window, and 消音 is drawn.
window_geometry
((WH >= $(device_px $((284 + 10))))) || fail "the window is ${WH} px high inside: the control panel is cut off"
shot=$(screenshot small-clips)
(($(dark_pixels "$shot" $((WX + $(device_px 26))) $((WY + $(device_px 244))) "$(device_px 120)" "$(device_px 26)") > 20)) ||
  fail "消音 is not drawn"

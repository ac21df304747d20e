#!/usr/bin/env bash
# On a 1920x1080 screen, pictures larger than a pane's share of the work area are shown
# scaled down, keeping their shape, so that the window stays inside the work area with
# every picture whole: a 1280x720 clip beside a 360x640 one, then a 2560x1600 one, with
# the window first moved to the middle of the screen. Four 160x90 clips leave the whole
# control panel in the window.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/screen_lib.sh"

# The work area, as the window manager says it: sets AX AY AW AH.
work_area() {
  read -r AX AY AW AH < <(xprop -root _NET_WORKAREA | sed 's/.*= *//; s/,//g' | cut -d' ' -f1-4)
}

# A picture's size once fitted in a pane's share of the work area: the part that four
# panes may take beside the panel (the grid starts at 179, 24), the gaps (10) and the
# margins that hold the frame (20 and 40), halved.
fitted() {
  local w=${1%x*} h=${1#*x}
  work_area
  awk -v w="$w" -v h="$h" -v rw=$(((AW - 179 - 10 - 20) / 2)) -v rh=$(((AH - 24 - 10 - 40) / 2)) 'BEGIN {
    s = 1; if (rw / w < s) s = rw / w; if (rh / h < s) s = rh / h
    printf "%dx%d\n", int(w * s + 0.5), int(h * s + 0.5) }'
}

# The window with its frame inside the work area.
expect_inside_work_area() {
  local extents l r t b
  work_area
  window_geometry
  extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
  read -r l r t b <<<"$extents"
  local fx=$((WX - l)) fy=$((WY - t)) fw=$((WW + l + r)) fh=$((WH + t + b))
  ((fx >= AX && fy >= AY && fx + fw <= AX + AW && fy + fh <= AY + AH)) ||
    fail "$1: the window's frame ${fw}x${fh}+${fx}+${fy} is not inside the work area ${AW}x${AH}+${AX}+${AY}"
}

start_wm
start_vierro
work_area
xdotool windowmove "$WINDOW" $((AW / 2 - 300)) $((AH / 2 - 200))
sleep 0.5

drop_flat 0 red 1280x720 "$(fitted 1280x720)"
expect_inside_work_area "a 1280x720 clip on pane 0"
drop_flat 1 blue 360x640 "$(fitted 360x640)"
expect_inside_work_area "a 360x640 clip beside it"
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
((WH >= 284 + 10)) || fail "the window is ${WH} px high inside: the control panel is cut off"
shot=$(screenshot small-clips)
(($(dark_pixels "$shot" $((WX + 26)) $((WY + 244)) 120 26) > 20)) || fail "消音 is not drawn"

#!/usr/bin/env bash
# A file dragged from another program onto a pane, in a Wayland session, loads there, as
# it does under X: natively on Wayland (SESSION=native: the program and the drag source
# are Wayland clients, and no X server is theirs) and through XWayland (SESSION=xwayland:
# both are X clients of weston's XWayland), at scale SCALE_PERCENT (100 or 200: weston's
# output scale natively, Xft.dpi through XWayland). The screen as weston shows it is what
# is checked: a drop in the gap between two panes loads nothing, and one on pane 1 shows
# the clip's picture there, at the pane's place, the other panes still empty.
: "${SESSION:?native or xwayland}"
: "${DRAG_SOURCE:?path of the drag_source helper}"
: "${CLIPS:?folder of the generated clips}"
SCALE_PERCENT=${SCALE_PERCENT:-100}
S=$((SCALE_PERCENT / 100))
# weston's output: the test's X server but for a margin, for the pointer to enter from.
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
OUTPUT_W=$((screen_w - 120))
OUTPUT_H=$((screen_h - 50))
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston_lib.sh"
TEST_NAME=wayland_drop_${SESSION}_$SCALE_PERCENT
unset QT_QPA_PLATFORM
export HOME="$WORK/home"
mkdir -p "$HOME"

if [[ $SESSION == native ]]; then
  OUTPUT_SCALE=$S
  start_weston
  session=(env -u DISPLAY WAYLAND_DISPLAY="$WESTON_SOCKET")
  source_platform=wayland
else
  start_weston --xwayland
  session=(env DISPLAY="$XWAYLAND_DISPLAY" WAYLAND_DISPLAY="$WESTON_SOCKET")
  source_platform=xcb
  ((S == 1)) || "${session[@]}" xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * S))"
fi

"${session[@]}" "$VIERRO" >"$WORK/vierro.log" 2>&1 &
VIERRO_PID=$!
SOURCE_PID=""
trap '[[ -n "$SOURCE_PID" ]] && kill "$SOURCE_PID" 2>/dev/null; [[ -n "$WESTON_PID" ]] && kill "$WESTON_PID" 2>/dev/null; cleanup' EXIT

# The four empty panes, where weston has put the window.
panes_shown() {
  SHOT=$(compositor_screenshot start)
  mapfile -t PANES < <(regions "$SHOT" black 1 $((30000 * S * S)) | grep "^$((224 * S)) $((170 * S)) ")
  ((${#PANES[@]} == 4))
}
weston_wait "the window's four empty panes were not shown" "$WORK/vierro.log" panes_shown
read -r _ _ P0X P0Y <<<"${PANES[0]}"
read -r _ _ P1X P1Y <<<"${PANES[1]}"

# The drag source, a window of its own, clear of the program's (its panel to the left,
# its growth to the right and below). An X client is put where it asks, on the side of
# the output the window leaves more room on; a Wayland client where weston likes, so one
# that weston put over the program's window is started again.
# (--at is in the source's own, scaled, pixels.)
if ((P0X > OUTPUT_W / 2)); then source_x=20; else source_x=$((OUTPUT_W / S - 200)); fi
source_at=$source_x,$((OUTPUT_H / S - 200))
source_clear() {
  if [[ -z "$SOURCE_PID" ]]; then
    "${session[@]}" QT_QPA_PLATFORM=$source_platform "$DRAG_SOURCE" --managed --at "$source_at" --seconds 300 \
      "$CLIPS/flat_yellow_240x180.mp4" >>"$WORK/drag_source.log" 2>&1 &
    SOURCE_PID=$!
  fi
  local shot
  shot=$(compositor_screenshot source)
  SRC_Y=""
  read -r _ _ SRC_X SRC_Y < <(regions "$shot" 'rgb(255,160,0)' 5 $((9000 * S * S)) | grep "^$((120 * S)) $((80 * S)) ")
  [[ -n "$SRC_Y" ]] || return 1
  local left=$((P0X - 200 * S)) right=$((P1X + 260 * S)) top=$((P0Y - 60 * S)) bottom=$((P0Y + 450 * S))
  ((SRC_X + 120 * S < left || SRC_X > right || SRC_Y + 80 * S < top || SRC_Y > bottom)) && return 0
  kill "$SOURCE_PID"
  wait "$SOURCE_PID" 2>/dev/null || true
  SOURCE_PID=""
  return 1
}
weston_wait "the drag source was not shown clear of the window" "$WORK/drag_source.log" source_clear
from_x=$((SRC_X + 60 * S)) from_y=$((SRC_Y + 40 * S))

# drag_to X Y: drags the source's file there and waits until the source has its answer.
drag_to() {
  : >"$WORK/drag_source.log"
  weston_drag "$from_x" "$from_y" "$1" "$2"
  weston_wait "the drag did not end" "$WORK/drag_source.log" grep -q '^dropped' "$WORK/drag_source.log"
  DROP_ACTION=$(sed -n 's/^dropped //p' "$WORK/drag_source.log")
}

# In the gap between panes 0 and 1: taken, as anywhere on the window, and nothing loads.
drag_to $(((P0X + 224 * S + P1X) / 2)) $((P0Y + 85 * S))
[[ $DROP_ACTION -eq 1 ]] || fail "the drop in the gap was not taken as a copy (action $DROP_ACTION)"

# On pane 1: the clip's picture, 240 x 180, at the pane's top left corner, as high as
# the clip; as wide as the window shows it (weston's XWayland window manager may give
# the window less than it asks for, and weston may have put it near the output's edge).
drag_to $((P1X + 112 * S)) $((P1Y + 85 * S))
[[ $DROP_ACTION -eq 1 ]] || fail "the drop on pane 1 was not taken as a copy (action $DROP_ACTION)"
picture_shown() {
  SHOT=$(compositor_screenshot dropped)
  regions "$SHOT" yellow 20 $((2000 * S * S)) |
    awk -v x="$P1X" -v y="$P1Y" -v w=$((240 * S)) -v h=$((180 * S)) -v least=$((100 * S)) \
      '$3 == x && $4 == y && $2 == h && $1 >= least && $1 <= w { found = 1 } END { exit !found }'
}
weston_wait "pane 1 does not show the dropped clip's picture at ($P1X, $P1Y)" "$WORK/vierro.log" picture_shown
# Nothing else loaded: one picture, and the other three panes still empty.
(($(regions "$SHOT" yellow 20 $((2000 * S * S)) | wc -l) == 1)) || fail "more than one pane shows the clip"
(($(regions "$SHOT" black 1 $((10000 * S * S)) | awk -v least=$((100 * S)) '$1 >= least && $2 >= least' | wc -l) == 3)) ||
  fail "the other three panes are not empty"
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended: $(tail -n 5 "$WORK/vierro.log")"

#!/usr/bin/env bash
# Real drags, as from a file manager, onto the real window: four clips of different
# colours and sizes land on the panes they are dropped on and the window follows their
# sizes; a name of more than 259 bytes in Japanese folders and a name that is not UTF-8
# load; without auto play a dropped clip stands still, with it ticked it plays at once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

expect_window_size() {
  expected_window_size
  wait_until window_size_is "$EW" "$EH" || fail "$1: the window is ${WW}x${WH}, expected ${EW}x${EH}"
}

window_size_is() {
  window_geometry
  [[ $WW -eq $1 && $WH -eq $2 ]]
}

start_vierro

drop_on_pane 0 "$CLIPS/red_320x240.mp4" 320 240 red
expect_window_size "red on pane 0"
drop_on_pane 1 "$CLIPS/blue_640x360.mp4" 640 360 blue
expect_window_size "blue on pane 1"
drop_on_pane 2 "$CLIPS/rotated_90.mp4" 240 320 magenta
expect_window_size "the turned clip on pane 2"
drop_on_pane 3 "$CLIPS/anamorphic_352x288.mp4" 512 288 yellow
expect_window_size "the wide-pixel clip on pane 3"
# Each pane still shows its own clip.
expected=(red blue magenta yellow)
for pane in 0 1 2 3; do
  pane_colour $pane four-clips
  [[ $COLOUR == "${expected[$pane]}" ]] || fail "pane $pane shows $COLOUR, expected ${expected[$pane]}"
done

# A red clip deep in Japanese folders replaces the blue one: the window shrinks.
deep="$WORK/動画"
for i in $(seq 10); do deep="$deep/日本語のフォルダ名$i"; done
mkdir -p "$deep"
long="$deep/赤い動画ファイル.mp4"
cp "$CLIPS/red_320x240.mp4" "$long"
bytes=$(printf %s "$long" | wc -c)
((bytes > 259)) || fail "the long name has only $bytes bytes"
drop_on_pane 1 "$long" 320 240 red
expect_window_size "the long Japanese name on pane 1"

# A name that is not UTF-8, dragged with a move proposed (Shift in a file manager): the
# program takes a copy, so the source keeps its file.
odd="$WORK/"$'\xff\xfe'" green clip.mp4"
cp "$CLIPS/green_short.mp4" "$odd"
DRAG_OPTIONS=--prefer-move drop_on_pane 3 "$odd" 320 240 green
expect_window_size "the non-UTF-8 name on pane 3"
[[ -f "$odd" ]] || fail "the dropped file is gone"

# Auto play unticked: the dropped clip waits on its first picture.
moving=$CLIPS/long_red_320x240.mp4
drop_on_pane 0 "$moving" 320 240 red
pane_origin 0
window_geometry
sleep 0.5
a=$(screenshot still-1)
sleep 0.6
b=$(screenshot still-2)
changed=$(differing_pixels "$a" "$b" $((WX + PX + 16)) $((WY + PY + 16)) 80 60)
[[ $changed -eq 0 ]] || fail "without auto play the clip moved ($changed pixels changed)"

# Ticked: the next drop plays at once.
click_client 70 66
drop_on_pane 2 "$moving" 320 240 red
pane_origin 2
window_geometry
a=$(screenshot autoplay-1)
moved_since() {
  changed=$(differing_pixels "$1" "$(screenshot autoplay-2)" $((WX + PX + 16)) $((WY + PY + 16)) 80 60)
  ((changed > 100))
}
wait_until moved_since "$a" || fail "with auto play the clip does not play ($changed pixels changed)"
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"

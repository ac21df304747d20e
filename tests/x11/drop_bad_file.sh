#!/usr/bin/env bash
# A text file dropped on a pane: the program shows a message box (a second window),
# which Return answers; the program goes on and the next drop loads. A name far longer
# than a path is refused the same way, in a box that stays small; so are files made to
# take the machine: an animation whose frames would take gigabytes, at once, and a file
# of a million one-byte samples, once the engine has read far ahead of what it shows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

# Waits for the message box the drop of WHAT brings; sets BOX to its window.
wait_box() {
  wait_until more_windows_than 1 || fail "no message box appeared for $1"
  BOX=$(other_window)
}

# Answers the box with Return; the window goes on.
answer_box() {
  wait_active "$BOX" "the message box for $1"
  xdotool key Return
  wait_until only_main_window || fail "Return did not close the message box for $1"
  kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"
}

only_main_window() { (($(visible_windows) == 1)); }

start_wm
start_vierro
[[ $(visible_windows) -eq 1 ]] || fail "expected one window at the start"

pane_centre 0
drag_onto "$CX" "$CY" "$CLIPS/text_named.mp4"
[[ $DROP_ACTION -eq 1 ]] || fail "the drop was not taken (action $DROP_ACTION)"
wait_box "the text file"
screenshot message-box >/dev/null
# Captioned with the program file's name without its extension.
[[ $(xprop -id "$BOX" WM_NAME) == *'"vierro"' ]] || fail "the message box is not captioned 'vierro': $(xprop -id "$BOX" WM_NAME)"
answer_box "the text file"
pane_colour 0 after-box
[[ $COLOUR == black ]] || fail "pane 0 shows $COLOUR after the failed load, not the empty picture"

drop_on_pane 0 "$CLIPS/red_320x240.mp4" 320 240 red
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"

# A name of a megabyte, far longer than any path here: refused at once, in a box no
# wider than the screen, and the window goes on.
printf '/tmp/%s.mp4' "$(head -c 1048576 /dev/zero | tr '\0' a)" >"$WORK/long-name"
pane_centre 1
DRAG_OPTIONS="--name-from $WORK/long-name" drag_onto "$CX" "$CY"
[[ $DROP_ACTION -eq 1 ]] || fail "the drop of the long name was not taken (action $DROP_ACTION)"
wait_box "the long name"
screenshot long-name-box >/dev/null
window_geometry "$BOX"
screen_width=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')
((WW <= screen_width)) || fail "the message box is $WW px wide, wider than the screen ($screen_width)"
((WH < 400)) || fail "the message box is $WH px high: the name was not shortened"
answer_box "the long name"
drop_on_pane 1 "$CLIPS/blue_640x360.mp4" 640 360 blue

# Files made to take the machine, while pane 0 plays: each says so in a box, and the
# program stays small. A pane whose file fails keeps its size; one that played first has
# the picture's (16x16, shown 32 wide and high).
click_client 70 66 # 自動再生
drop_on_pane 0 "$CLIPS/long_blue_320x240.mp4" 320 240 blue
for case in animation_16000x16000.gif:640:360 million_samples.mp4:32:32; do
  IFS=: read -r hostile w h <<<"$case"
  pane_centre 1
  drag_onto "$CX" "$CY" "$CLIPS/$hostile"
  [[ $DROP_ACTION -eq 1 ]] || fail "the drop of $hostile was not taken (action $DROP_ACTION)"
  wait_box "$hostile"
  screenshot "box-$hostile" >/dev/null
  rss=$(awk '/VmHWM/ { print $2 }' "/proc/$VIERRO_PID/status")
  # Of a gigabyte a frame, three had been decoded within 3 s.
  ((rss < 1500000)) || fail "the program took $rss kB for $hostile"
  answer_box "$hostile"
  PANE_W[1]=$w PANE_H[1]=$h
  drop_on_pane 1 "$CLIPS/red_320x240.mp4" 320 240 red
done

#!/usr/bin/env bash
# One run of the real program as a user meets it, under a window manager and driven only
# from outside: the empty window, four dropped clips, the group buttons, continuous play,
# always on top, the About box and its link, and closing. Each step leaves a screenshot
# (acceptance-NN-*.png) and checks the pixels that show what the step is for.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

: "${HOMEPAGE:?the address the About box links to}"

make_recording_desktop

# The drag source is a Qt program too: it gets a HOME of its own, so that anything
# found in the program's HOME at the end was written by the program.
drop() { HOME="$WORK/drag-home" drop_on_pane "$@"; }
mkdir -p "$WORK/drag-home"

alive() { kill -0 "$VIERRO_PID" 2>/dev/null || fail "$1: the program ended ($(tail -n 5 "$WORK/vierro.log"))"; }

# The client area of another window (the About box): sets BX BY BW BH.
box_geometry() {
  local WX WY WW WH
  window_geometry "$1"
  BX=$WX BY=$WY BW=$WW BH=$WH
}

# pane_changes A B: sets CHANGED (pixels that differ, one count a pane, in pane order)
# over each loaded pane's whole picture.
pane_changes() {
  window_geometry
  CHANGED=()
  for pane in 0 1 2 3; do
    pane_origin $pane
    CHANGED+=("$(differing_pixels "$1" "$2" $((WX + PX)) $((WY + PY)) "${PANE_W[$pane]}" "${PANE_H[$pane]}")")
  done
}

# Waits until the window, with the frame the window manager put round it, is W x H (the
# layout sizes the whole window, as a frame of its own would take).
expect_size() {
  wait_until outer_size_is "$1" "$2" ||
    fail "$3: the window is ${OW}x${OH} (client ${WW}x${WH}, frame $EXTENTS), expected ${1}x${2}"
}

outer_size_is() {
  window_geometry
  EXTENTS=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  read -r fl fr ft fb <<<"${EXTENTS:-0 0 0 0}"
  OW=$((WW + fl + fr)) OH=$((WH + ft + fb))
  [[ $OW -eq $1 && $OH -eq $2 ]]
}

# Whether every pane has changed since the screenshot (by more than 100 pixels), on a
# fresh one kept as NAME: sets NOW and CHANGED.
all_panes_changed_since() {
  NOW=$(screenshot "$2")
  pane_changes "$1" "$NOW"
  for pane in 0 1 2 3; do
    ((CHANGED[pane] > 100)) || return 1
  done
}

# Whether the loaded panes show nothing but their pictures, each whole, on a fresh
# screenshot (LOADED); PROBLEM says what is wrong when not.
four_clips_shown() {
  local colours=(red blue magenta yellow) c r g b
  LOADED=$(screenshot 02-four-clips)
  for pane in 0 1 2 3; do
    pane_centre $pane
    c=$(colour_name $(pixel "$LOADED" "$CX" "$CY"))
    [[ $c == "${colours[$pane]}" ]] || { PROBLEM="pane $pane shows $c, not ${colours[$pane]}"; return 1; }
    # The pane is exactly the picture's size: its colour reaches both corners and stops.
    pane_origin $pane
    c=$(colour_name $(pixel "$LOADED" $((WX + PX + 2)) $((WY + PY + PANE_H[pane] - 3))))
    [[ $c == "${colours[$pane]}" ]] || { PROBLEM="pane $pane's bottom left is $c"; return 1; }
    c=$(colour_name $(pixel "$LOADED" $((WX + PX + PANE_W[pane] - 3)) $((WY + PY + 2))))
    [[ $c == "${colours[$pane]}" ]] || { PROBLEM="pane $pane's top right is $c"; return 1; }
    for outside in "$((WX + PX + PANE_W[pane] + 3)) $((WY + PY + 2))" "$((WX + PX + 2)) $((WY + PY + PANE_H[pane] + 3))"; do
      read -r r g b < <(pixel "$LOADED" $outside)
      [[ $r -gt 200 && $g -gt 200 && $b -gt 200 ]] ||
        { PROBLEM="pane $pane reaches past its picture ($r $g $b at $outside)"; return 1; }
    done
  done
}

# For the log: where the time goes.
step() { echo "step $1 from ${SECONDS}s"; }

start_wm

# 1. Started as the README starts it: one window, the panel's captions drawn, four
# empty black panes.
step 1
start_vierro "${DESKTOP_ENV[@]}"
[[ $(xdotool search --onlyvisible --name '^Vierro$' | wc -l) -eq 1 ]] || fail "start: expected exactly one window"
expect_size 657 414 "start"
shot=$(screenshot 01-start)
for pane in 0 1 2 3; do
  pane_centre $pane
  [[ $(colour_name $(pixel "$shot" "$CX" "$CY")) == black ]] || fail "start: pane $pane is not the empty black picture"
done
# Ink in the place of each check box's and button's caption.
for caption in "44 38 60 14" "44 59 60 14" "44 80 80 14" "60 135 60 14" "30 165 40 14" "90 165 55 14" "60 217 60 14" "60 249 40 14"; do
  set -- $caption
  ink=$(dark_pixels "$shot" $((WX + $1)) $((WY + $2)) $3 $4)
  [[ $ink -gt 15 ]] || fail "start: no caption drawn at $caption ($ink dark pixels)"
done

# 2. Four real drops: each pane shows its clip and takes the picture's size (the turned
# clip upright, the wide-pixel one widened); the window follows.
step 2
drop 0 "$CLIPS/red_320x240.mp4" 320 240 red
drop 1 "$CLIPS/blue_640x360.mp4" 640 360 blue
drop 2 "$CLIPS/rotated_90.mp4" 240 320 magenta
drop 3 "$CLIPS/anamorphic_352x288.mp4" 512 288 yellow
expected_window_size
expect_size "$EW" "$EH" "four clips"
wait_until four_clips_shown || fail "four clips: $PROBLEM"
loaded=$LOADED

# 3. The group buttons. The clips last 2 s, so the playing pair is taken at once.
step 3
click_client 87 143 # 再生
a=$(screenshot 03-playing-1)
wait_until all_panes_changed_since "$a" 03-playing-2 || fail "play: not every pane moved (${CHANGED[*]} pixels changed)"
click_client 118 172 # 一時停止
sleep 0.3
a=$(screenshot 03-paused-1)
sleep 0.7
b=$(screenshot 03-paused-2)
pane_changes "$a" "$b"
for pane in 0 1 2 3; do
  [[ ${CHANGED[$pane]} -eq 0 ]] || fail "pause: pane $pane moved (${CHANGED[*]} pixels changed)"
done
# Paused somewhere after the start: stop must visibly go back.
pane_changes "$loaded" "$a"
for pane in 0 1 2 3; do
  [[ ${CHANGED[$pane]} -gt 100 ]] || fail "pause: pane $pane is still at its first picture (${CHANGED[*]})"
done
click_client 55 172 # 停止
back_at_first_picture() {
  stopped=$(screenshot 03-stopped-1)
  pane_changes "$loaded" "$stopped"
  [[ ${CHANGED[0]} -lt 48 && ${CHANGED[1]} -lt 48 && ${CHANGED[2]} -lt 48 && ${CHANGED[3]} -lt 48 ]]
}
wait_until back_at_first_picture || fail "stop: not all back at the first picture (${CHANGED[*]} pixels differ)"
sleep 0.7
b=$(screenshot 03-stopped-2)
pane_changes "$stopped" "$b"
for pane in 0 1 2 3; do
  [[ ${CHANGED[$pane]} -eq 0 ]] || fail "stop: pane $pane moved after stopping (${CHANGED[*]} pixels changed)"
done
# Xvfb has no sound card and the program falls back to no audio output, so what is
# heard cannot be checked here: the buttons are pressed and the program must carry on,
# with the pictures untouched.
click_client 87 256 # 消音
alive "mute"
click_client 87 224 # 音声ON
alive "sound on"
shot=$(screenshot 03-sound)
pane_changes "$stopped" "$shot"
for pane in 0 1 2 3; do
  [[ ${CHANGED[$pane]} -eq 0 ]] || fail "mute and sound on: pane $pane changed (${CHANGED[*]} pixels)"
done

# 4. Continuous play: the half-second green clip on pane 0 keeps playing across its ends
# while 連続再生 is ticked and stops at the next end once it is not.
step 4
drop 0 "$CLIPS/green_short.mp4" 320 240 green
expected_window_size
expect_size "$EW" "$EH" "the short clip"
click_client 70 45 # 連続再生
screenshot 04-continuous-ticked >/dev/null
pane_origin 0
window_geometry
region="${PANE_W[0]}x${PANE_H[0]}+$((WX + PX))+$((WY + PY))"
# grab NAME: the pane alone, quickly, with the time it was taken.
grab() {
  import -window root -crop "$region" +repage "$ARTIFACTS/$TEST_NAME-$1.png"
  now_ms
}
same() { [[ $(compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 || true) -eq 0 ]]; }
click_client 87 143 # 再生
# Samples over 3 s, six times the clip's length: the pane must never show one picture
# for longer than the clip lasts (it would, held at its end, if it were not replayed).
rm -f "$ARTIFACTS/$TEST_NAME-04-loop-"*.png
times=()
t0=$(now_ms)
n=0
while (($(now_ms) - t0 < 3000)); do
  n=$((n + 1))
  times+=("$(grab "04-loop-$(printf %02d $n)")")
  sleep 0.1
done
frozen_since=0 longest=0
for i in $(seq 1 $((n - 1))); do
  prev=$(printf %02d "$i") next=$(printf %02d $((i + 1)))
  if same "$ARTIFACTS/$TEST_NAME-04-loop-$prev.png" "$ARTIFACTS/$TEST_NAME-04-loop-$next.png"; then
    [[ $frozen_since == 0 ]] && frozen_since=${times[$((i - 1))]}
    held=$((times[i] - frozen_since))
    ((held > longest)) && longest=$held
  else
    frozen_since=0
  fi
done
echo "continuous: $n samples, longest hold ${longest} ms"
((longest <= 500)) || fail "continuous: pane 0 held one picture for ${longest} ms (see 04-loop-*)"
[[ $(colour_name $(convert "$ARTIFACTS/$TEST_NAME-04-loop-$(printf %02d $n).png" -format '%[fx:int(255*p{160,200}.r)] %[fx:int(255*p{160,200}.g)] %[fx:int(255*p{160,200}.b)]' info:)) == green ]] ||
  fail "continuous: pane 0 no longer shows the green clip"
alive "continuous"

click_client 70 45 # 連続再生 off
screenshot 04-continuous-unticked >/dev/null
# Within one clip's length (and a margin) it comes to rest at its end, and stays.
at_rest() {
  grab "04-end-a" >/dev/null
  sleep 0.2
  grab "04-end-b" >/dev/null
  same "$ARTIFACTS/$TEST_NAME-04-end-a.png" "$ARTIFACTS/$TEST_NAME-04-end-b.png"
}
wait_until at_rest || fail "unticked: pane 0 kept playing (see 04-end-*)"
sleep 1
grab "04-end-c" >/dev/null
same "$ARTIFACTS/$TEST_NAME-04-end-b.png" "$ARTIFACTS/$TEST_NAME-04-end-c.png" ||
  fail "unticked: pane 0 started again after resting at its end (see 04-end-*)"
screenshot 04-ended >/dev/null

# 5. Always on top: the window manager is told, and the window stays where and as
# large as it was.
step 5
above() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_above() { ! above; }
window_geometry
before="$WX $WY $WW $WH"
above && fail "on top before 常に手前表示 was ticked"
click_client 80 87 # 常に手前表示
wait_until above || fail "ticked: _NET_WM_STATE is $(xprop -id "$WINDOW" _NET_WM_STATE)"
window_geometry
[[ "$WX $WY $WW $WH" == "$before" ]] || fail "ticked: the window went from $before to $WX $WY $WW $WH"
screenshot 05-on-top >/dev/null
click_client 80 87
wait_until not_above || fail "unticked: _NET_WM_STATE still has _NET_WM_STATE_ABOVE"
window_geometry
[[ "$WX $WY $WW $WH" == "$before" ]] || fail "unticked: the window went from $before to $WX $WY $WW $WH"
screenshot 05-not-on-top >/dev/null

# 6. The About box from the window menu. The panes are stopped first, so that a 再生
# that got through to the main window would show.
step 6
click_client 55 172 # 停止
panes_still() {
  local first
  first=$(screenshot 06-stopping)
  sleep 0.5
  still=$(screenshot 06-stopped)
  pane_changes "$first" "$still"
  [[ "${CHANGED[*]}" == "0 0 0 0" ]]
}
wait_until panes_still || fail "stop: the panes did not come to rest (${CHANGED[*]} pixels changed)"
open_about_box 06-window-menu
[[ -n "$ABOUT" && "$ABOUT" != "$WINDOW" ]] || fail "About: no box of its own opened"
box_geometry "$ABOUT"
shot=$(screenshot 06-about)
# A click on 再生, where the box does not cover it, must not reach the main window.
window_geometry
px=$((WX + 87)) py=$((WY + 143))
((px < BX || px >= BX + BW || py < BY || py >= BY + BH)) || fail "About: the box covers 再生"
xdotool mousemove "$px" "$py" click 1
sleep 0.8
shot=$(screenshot 06-about-play-clicked)
box_geometry "$ABOUT"
for pane in 0 1 2 3; do
  pane_origin $pane
  x=$((WX + PX)) y=$((WY + PY)) w=${PANE_W[$pane]} h=${PANE_H[$pane]}
  # Only the parts of the panes that the box leaves in sight.
  ((x + w <= BX || x >= BX + BW || y + h <= BY || y >= BY + BH)) || continue
  d=$(differing_pixels "$still" "$shot" "$x" "$y" "$w" "$h")
  [[ $d -eq 0 ]] || fail "About: 再生 reached the main window, pane $pane moved ($d pixels)"
  seen=1
done
[[ -n "${seen:-}" ]] || fail "About: the box hides every pane"
xwininfo -id "$ABOUT" | grep -q IsViewable || fail "About: the click on the main window closed the box"
# The link (40, 40 dialog units into the box) opens the home page with the desktop's
# handler.
xdotool mousemove $((BX + 80)) $((BY + 71))
sleep 0.3
xdotool click 1
wait_until test -s "$RECORD" || true
screenshot 06-link-clicked >/dev/null
[[ "$(cat "$RECORD" 2>/dev/null)" == "$HOMEPAGE" ]] ||
  fail "About: the handler was asked for '$(cat "$RECORD" 2>/dev/null)', not '$HOMEPAGE'"
xdotool key Escape
wait_until about_box_gone || fail "About: Escape left the box open"
screenshot 06-about-closed >/dev/null
# With the box gone the main window takes input again: the same click plays.
click_client 87 143 # 再生
a=$(screenshot 06-playing-1)
pane_1_changed_since() {
  pane_changes "$1" "$(screenshot 06-playing-2)"
  ((CHANGED[1] > 100))
}
wait_until pane_1_changed_since "$a" || fail "after About: 再生 does not play (${CHANGED[*]} pixels changed)"

# 7. The window manager's close: the program ends by itself with status 0 and has
# written nothing into HOME.
step 7
wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "close: exit status $EXIT_STATUS ($(tail -n 5 "$WORK/vierro.log"))"
[[ -z "$(ls -A "$HOME")" ]] || fail "close: the program wrote into HOME: $(ls -A "$HOME")"
screenshot 07-closed >/dev/null

#!/usr/bin/env bash
# A file whose reads never return (storage that has stopped answering) dropped on a pane
# while another plays: the window answers the window manager's pings throughout, input
# given meanwhile is taken once the load has failed, and the load fails at its bound with
# a message naming the file; a good file dropped on the same pane afterwards loads as on
# a new pane, and another hung file over its picture leaves it black. A close during
# such a load ends the program at once, the read still hung. A file whose storage stops
# answering while it plays: the pane says so, and the next file dropped on it loads at
# once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
: "${STORAGE_FAULTS_LIB:?path of the storage_faults library}"
: "${PING_PROBE:?path of ping_probe}"
: "${SCREEN_CHECK:?path of the screen_check helper}"

above() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
mkdir -p "$WORK/hung"
cp "$CLIPS/red_320x240.mp4" "$WORK/hung/stuck.mp4"
hung_vierro() {
  # The library is not built with the sanitizers: the ASan build lets it come first.
  start_vierro LD_PRELOAD="$STORAGE_FAULTS_LIB" STORAGE_FAULTS_FOLDER="$WORK/hung" STORAGE_FAULTS_RELEASE="$WORK/released" \
    ASAN_OPTIONS=verify_asan_link_order=0
}

# Until a load's message box is up, past the load's bound: await_box WHAT.
await_box() {
  wait_until more_windows_than 1 || fail "no message box for $1"
}

start_wm
hung_vierro
click_client 70 66 # 自動再生
drop_on_pane 0 "$CLIPS/long_blue_320x240.mp4" 320 240 blue
"$PING_PROBE" --window "$WINDOW" --seconds 100 >"$WORK/ping.txt" &
probe=$!
pane_centre 1
drag_onto "$CX" "$CY" "$WORK/hung/stuck.mp4"
[[ $DROP_ACTION -eq 1 ]] || fail "the drop of the hung file was not taken (action $DROP_ACTION)"
click_client 80 87 # 常に手前表示, held while the load waits
above && fail "the click was taken while the load waited"
await_box "the hung file"
kill "$probe"
wait "$probe" || true
BOX=$(other_window)
screenshot hung-box >/dev/null
longest=$(sed -n 's/^longest_unanswered_ms //p' "$WORK/ping.txt")
# A window that does not answer for a second is taken for hung by a window manager.
((longest < 1000)) || fail "a ping went unanswered for $longest ms during the load"
wait_active "$BOX" "the message box"
xdotool key Return
wait_until above || fail "the click given during the load was lost"
pane_colour 1 after-hung
[[ $COLOUR == black ]] || fail "pane 1 shows $COLOUR after the failed load, not the empty picture"
PANE_W[1]=224 PANE_H[1]=170
drop_on_pane 1 "$CLIPS/green_short.mp4" 320 240 green
[[ $(visible_windows) -eq 1 ]] || fail "the good file after the hung one was refused"
pane_colour 0 still-playing
[[ $COLOUR == blue ]] || fail "pane 0 shows $COLOUR, not blue"
# A hung file over a pane that shows a picture: the engine given up drew the picture,
# and nothing of it stays on the emptied pane, which keeps its size.
pane_centre 1
drag_onto "$CX" "$CY" "$WORK/hung/stuck.mp4"
await_box "the hung file over a picture"
wait_active "$(other_window)" "the message box over the picture"
xdotool key Return
pane_origin 1
pane1="$PX,$PY,${PANE_W[1]},${PANE_H[1]}"
"$SCREEN_CHECK" --window "$WINDOW" --grid "$pane1" --wait 5 --pane "$pane1,black" >"$WORK/pane1.txt" ||
  fail "pane 1 after the hung file over its picture: $(cat "$WORK/pane1.txt")"
touch "$WORK/released"
wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"

# The window manager's close during the load: the program ends well before the load's
# bound, its read still hung, and shows nothing on the way.
rm -f "$WORK/released"
PANE_W=(224 224 224 224) PANE_H=(170 170 170 170)
hung_vierro
pane_centre 2
drag_onto "$CX" "$CY" "$WORK/hung/stuck.mp4"
dropped=$(now_ms)
wmctrl -i -c "$WINDOW"
EXIT_STATUS=0
ended_showing_nothing() {
  (($(visible_windows) < 2)) || fail "a window appeared on the way out"
  program_ended
}
wait_until ended_showing_nothing || fail "the close during the hung load did not end the program"
ended=$(now_ms)
wait "$VIERRO_PID" || EXIT_STATUS=$?
VIERRO_PID=""
[[ $EXIT_STATUS -eq 0 ]] || fail "closing during the hung load: exit status $EXIT_STATUS"
echo "closed during the hung load: ended $((ended - dropped)) ms after the drop's end"
((ended - dropped < 8000)) || fail "the program waited for the load's bound before it ended"
[[ -z "$(ls -A "$HOME")" ]] || fail "the program wrote into HOME: $(ls -A "$HOME")"

# Storage that stops answering part way into a playing file: a box says so within the
# bound, and the next file dropped on the pane loads at once, with nothing said of it.
rm -f "$WORK/released"
PANE_W=(224 224 224 224) PANE_H=(170 170 170 170)
mkdir -p "$WORK/stalling"
cp "$CLIPS/long_red_index_first.mp4" "$WORK/stalling/clip.mp4"
start_vierro LD_PRELOAD="$STORAGE_FAULTS_LIB" STORAGE_FAULTS_FOLDER="$WORK/stalling" \
  STORAGE_FAULTS_RELEASE="$WORK/released" STORAGE_FAULTS_AFTER_BYTES=100000 ASAN_OPTIONS=verify_asan_link_order=0
click_client 70 66 # 自動再生
drop_on_pane 1 "$WORK/stalling/clip.mp4" 320 240 red
await_box "the storage that stopped answering"
screenshot stalled-box >/dev/null
wait_active "$(other_window)" "the box of the storage that stopped answering"
xdotool key Return
box_closed() { (($(visible_windows) == 1)); }
wait_until box_closed || fail "Return did not close the box"
started=$(now_ms)
drop_on_pane 1 "$CLIPS/green_short.mp4" 320 240 green
echo "the next file after the stalled one showed $(($(now_ms) - started)) ms after its drag began"
[[ $(visible_windows) -eq 1 ]] || fail "the good file after the stalled one was refused"
touch "$WORK/released"
wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"

#!/usr/bin/env bash
# The group buttons on two loaded panes: 再生 makes both pictures move, 一時停止 holds
# them, 停止 brings both back to their first picture and keeps them there.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

start_vierro
red=$CLIPS/long_red_320x240.mp4
blue=$CLIPS/long_blue_320x240.mp4
drop_on_pane 0 "$red" 320 240 red
drop_on_pane 1 "$blue" 320 240 blue
sleep 0.5
loaded=$(screenshot loaded)

# compare_panes A B: sets CHANGED0 CHANGED1, the changed pixels of each pane's pattern.
compare_panes() {
  window_geometry
  for pane in 0 1; do
    pane_origin $pane
    printf -v "CHANGED$pane" %s "$(differing_pixels "$1" "$2" $((WX + PX + 16)) $((WY + PY + 16)) 80 60)"
  done
}

click_client 87 142 # 再生
a=$(screenshot playing-1)
both_changed_since() {
  compare_panes "$1" "$(screenshot "$2")"
  ((CHANGED0 > 100 && CHANGED1 > 100))
}
wait_until both_changed_since "$a" playing-2 || fail "not both playing ($CHANGED0, $CHANGED1 pixels changed)"

click_client 117 172 # 一時停止
sleep 0.5
a=$(screenshot paused-1)
sleep 0.8
b=$(screenshot paused-2)
compare_panes "$a" "$b"
[[ $CHANGED0 -eq 0 && $CHANGED1 -eq 0 ]] || fail "not both paused ($CHANGED0, $CHANGED1 pixels changed)"

click_client 50 172 # 停止
both_at_start() {
  a=$(screenshot stopped-1)
  compare_panes "$loaded" "$a"
  ((CHANGED0 < 48 && CHANGED1 < 48))
}
wait_until both_at_start || fail "not both back at the start ($CHANGED0, $CHANGED1 pixels differ)"
sleep 0.8
b=$(screenshot stopped-2)
compare_panes "$a" "$b"
[[ $CHANGED0 -eq 0 && $CHANGED1 -eq 0 ]] || fail "stopped panes moved ($CHANGED0, $CHANGED1 pixels changed)"
kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended"

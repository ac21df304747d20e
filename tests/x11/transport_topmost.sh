#!/usr/bin/env bash
# 常に手前表示 with a window manager: ticked, the window is kept above the others
# (_NET_WM_STATE_ABOVE); unticked, no longer; it neither moves nor changes size, and
# stays on the screen throughout.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

above() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
state_is() { if above; then [[ $1 == above ]]; else [[ $1 == normal ]]; fi; }

expect_state() {
  local want=$1 what=$2
  wait_until state_is "$want" || fail "$what: expected $want, _NET_WM_STATE is $(xprop -id "$WINDOW" _NET_WM_STATE)"
  window_geometry
  [[ "$WX $WY $WW $WH" == "$start" ]] || fail "$what: the window went from $start to $WX $WY $WW $WH"
  window_geometry
  [[ "$WX $WY $WW $WH" == "$start_client" ]] ||
    fail "$what: the client area went from $start_client to $WX $WY $WW $WH"
  xwininfo -id "$WINDOW" | grep -q IsViewable || fail "$what: the window is not shown"
  [[ $(xdotool search --onlyvisible --name '^Vierro$' | head -n1) == "$WINDOW" ]] ||
    fail "$what: the window was made again"
}

start_wm
start_vierro
window_geometry
start="$WX $WY $WW $WH"
window_geometry
start_client="$WX $WY $WW $WH"
above && fail "above the others from the start"

click_client 80 87
expect_state above "ticked"
screenshot ticked >/dev/null
click_client 80 87
expect_state normal "unticked"
click_client 80 87
expect_state above "ticked again"
click_client 80 87
expect_state normal "unticked again"
screenshot unticked >/dev/null

#!/usr/bin/env bash
# In a Wayland session with XWayland, the program goes through XWayland by itself: its
# window is an X window that the compositor shows, drawn; ticking 常に手前表示 asks the
# window manager (weston's) to keep it above, and a right click opens the window menu,
# both on the screen; nothing is written to stderr. With QT_QPA_PLATFORM=wayland the
# user's choice stands.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston_lib.sh"

unset QT_QPA_PLATFORM
start_weston --xwayland
export DISPLAY=$XWAYLAND_DISPLAY WAYLAND_DISPLAY=$WESTON_SOCKET
start_vierro
window_geometry
[[ $WW -eq 657 && $WH -eq 414 ]] || fail "window is ${WW}x${WH}, expected 657x414"
shot=$(compositor_screenshot start)
for pane in "179 24" "413 24" "179 204" "413 204"; do
  set -- $pane
  read -r r g b < <(pixel "$shot" $((WX + $1 + 112)) $((WY + $2 + 85)))
  [[ $r -lt 30 && $g -lt 30 && $b -lt 30 ]] || fail "pane at $pane is not shown black ($r $g $b)"
done
for caption in "44 38 60 14" "44 59 60 14" "44 80 80 14" "60 135 60 14"; do
  set -- $caption
  ink=$(dark_pixels "$shot" $((WX + $1)) $((WY + $2)) $3 $4)
  [[ $ink -gt 15 ]] || fail "no caption shown at $caption ($ink dark pixels)"
done

# 常に手前表示: the program asks the window manager to keep the window above (a
# _NET_WM_STATE request on the root window, as under X; weston's does not keep windows
# above, GNOME's and KDE's do), and the tick is shown.
xev -root -event structure -event property >"$WORK/root-events" 2>&1 &
xev_pid=$!
for _ in $(seq 50); do
  xprop -root -f _VIERRO_TEST 8s -set _VIERRO_TEST ready
  grep -q _VIERRO_TEST "$WORK/root-events" && break
  sleep 0.1
done
grep -q _VIERRO_TEST "$WORK/root-events" || fail "xev does not listen to the root window"
box_before=$(dark_pixels "$shot" $((WX + 24)) $((WY + 80)) 16 16)
xdotool mousemove $((WX + 80)) $((WY + 87)) click 1
for _ in $(seq 50); do
  grep -q 'message_type .*(_NET_WM_STATE)' "$WORK/root-events" && break
  sleep 0.1
done
kill "$xev_pid" 2>/dev/null || true
grep -q 'message_type .*(_NET_WM_STATE)' "$WORK/root-events" || fail "no request to stay above reached the window manager"
for _ in $(seq 50); do
  ticked=$(compositor_screenshot topmost)
  (($(dark_pixels "$ticked" $((WX + 24)) $((WY + 80)) 16 16) > box_before + 5)) && break
  sleep 0.1
done
(($(dark_pixels "$ticked" $((WX + 24)) $((WY + 80)) 16 16) > box_before + 5)) || fail "the tick is not shown"

# The window menu, on a right click below the buttons.
windows=$(xdotool search --onlyvisible --pid "$VIERRO_PID" | wc -l)
xdotool mousemove $((WX + 40)) $((WY + 330)) click 3
wait_more_windows "$windows"
for _ in $(seq 50); do
  menu=$(compositor_screenshot window-menu)
  (($(differing_pixels "$ticked" "$menu" $((WX + 45)) $((WY + 335)) 120 100) > 5000)) && break
  sleep 0.1
done
(($(differing_pixels "$ticked" "$menu" $((WX + 45)) $((WY + 335)) 120 100) > 5000)) || fail "the window menu is not shown"
xdotool key Escape
[[ ! -s "$WORK/vierro.log" ]] || fail "stderr is not empty: $(head -n 20 "$WORK/vierro.log")"

# The user's choice of platform stands: natively on Wayland, and it says what that lacks.
kill "$VIERRO_PID"
wait "$VIERRO_PID" 2>/dev/null || true
QT_QPA_PLATFORM=wayland "$VIERRO" >"$WORK/native.log" 2>&1 &
VIERRO_PID=$!
for _ in $(seq 100); do
  grep -q 'natively on Wayland' "$WORK/native.log" && break
  sleep 0.1
done
grep -q 'natively on Wayland' "$WORK/native.log" || fail "QT_QPA_PLATFORM=wayland was not followed: $(head -n 5 "$WORK/native.log")"

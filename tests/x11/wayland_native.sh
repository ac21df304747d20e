#!/usr/bin/env bash
# In a Wayland session without XWayland the program starts natively: its window opens
# on the compositor and draws (the four empty panes, black), and stderr has one line,
# on what the compositor does not let the window do.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston_lib.sh"

unset QT_QPA_PLATFORM
start_weston
empty=$(black_pixels "$(compositor_screenshot empty)")
export HOME="$WORK/home"
mkdir -p "$HOME"
env -u DISPLAY WAYLAND_DISPLAY=$WESTON_SOCKET "$VIERRO" >"$WORK/vierro.log" 2>&1 &
VIERRO_PID=$!

# Four 224 x 170 black panes, nine tenths of them at least.
panes=$((4 * 224 * 170 * 9 / 10))
for _ in $(seq 100); do
  shown=$(black_pixels "$(compositor_screenshot window)")
  ((shown - empty >= panes)) && break
  kill -0 "$VIERRO_PID" 2>/dev/null || fail "the program ended: $(head -n 5 "$WORK/vierro.log")"
  sleep 0.2
done
((shown - empty >= panes)) || fail "no window with four black panes is shown ($((shown - empty)) black pixels more)"
[[ $(wc -l <"$WORK/vierro.log") -eq 1 ]] && grep -q 'natively on Wayland, the compositor does not let' "$WORK/vierro.log" ||
  fail "stderr is not the one line on Wayland's limits: $(head -n 20 "$WORK/vierro.log")"

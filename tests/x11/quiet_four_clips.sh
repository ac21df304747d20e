#!/usr/bin/env bash
# Four clips with sound dropped and played together, on a machine without sound: no
# sound device, and a session whose sound servers are gone but left their sockets. The
# program writes one line to stderr, that there is no sound device, and nothing of the
# sound libraries' probing; with a sound device, nothing at all. Leaves the README's
# picture of the wall, four clips playing (quiet_four_clips-wall.png).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"

runtime="$WORK/runtime"
mkdir -p "$runtime/pulse"
chmod 700 "$runtime"
for socket in "$runtime/pipewire-0" "$runtime/pulse/native"; do
  perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die "$!\n"' "$socket"
done

start_wm
start_vierro XDG_RUNTIME_DIR="$runtime"
click_client 70 45 # 連続再生: the short clips start again while the others play
drop_on_pane 0 "$CLIPS/red_320x240.mp4" 320 240 red
drop_on_pane 1 "$CLIPS/blue_640x360.mp4" 640 360 blue
drop_on_pane 2 "$CLIPS/rotated_90.mp4" 240 320 magenta
drop_on_pane 3 "$CLIPS/anamorphic_352x288.mp4" 512 288 yellow
still=$(screenshot still)
click_client 87 143 # 再生

# Playing: every pane moves away from the picture it stood still on.
moved() {
  local now
  now=$(screenshot playing)
  window_geometry
  for pane in 0 1 2 3; do
    pane_origin $pane
    (($(differing_pixels "$still" "$now" $((WX + PX)) $((WY + PY)) "${PANE_W[$pane]}" "${PANE_H[$pane]}") > 100)) || return 1
  done
}
wait_until moved || fail "not all four panes play"
import -frame -window "$WINDOW" "$ARTIFACTS/$TEST_NAME-wall.png"

wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"
notice="vierro: no sound device; playing without sound"
if compgen -G '/dev/snd/pcm*' >/dev/null; then
  [[ ! -s "$WORK/vierro.log" || $(cat "$WORK/vierro.log") == "$notice" ]] ||
    fail "with a sound device, stderr has more than the notice: $(head -n 20 "$WORK/vierro.log")"
else
  [[ $(cat "$WORK/vierro.log") == "$notice" ]] ||
    fail "without a sound device, stderr is not the one notice ($(wc -l <"$WORK/vierro.log") lines): $(head -n 20 "$WORK/vierro.log")"
fi

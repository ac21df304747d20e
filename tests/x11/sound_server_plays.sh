#!/usr/bin/env bash
# Where a sound server runs (PulseAudio, its one sink a null sink), a clip dropped and
# played is heard there: the clip's 440 Hz tone is in what the sink's monitor records,
# at the clip's level, and no other. The program says nothing of the sound device and
# adds nothing to its HOME, where the server keeps its cookie.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/sound_lib.sh"

start_sound_server
home_before=$(find "$WORK/home" | sort)
start_wm
start_vierro XDG_RUNTIME_DIR="$SOUND_RUNTIME"
drop_on_pane 0 "$CLIPS/long_red_320x240.mp4" 320 240 red
start_recording "$WORK/played.raw"
click_client 87 143 # 再生

# The clip's sine is at 0.125 of full scale; windows of 200 ms, the tone's 440 Hz and
# the 660 Hz of a clip not played.
heard() { tone_levels --window 200 "$WORK/played.raw" 440 660 | awk '$2 > 0.1 && $3 < 0.01 { found = 1 } END { exit !found }'; }
for _ in $(seq 300); do
  heard && break
  sleep 0.1
done
stop_recording
tone_levels --window 200 "$WORK/played.raw" 440 660 >"$ARTIFACTS/$TEST_NAME-levels.txt"
heard || fail "the clip's tone did not reach the sound server; levels of 440 and 660 Hz a window: $(tone_levels --window 200 "$WORK/played.raw" 440 660 | tail -n 20)"

wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"
[[ ! -s "$WORK/vierro.log" ]] || fail "the program said: $(head -n 20 "$WORK/vierro.log")"
added=$(comm -13 <(echo "$home_before") <(find "$HOME" | sort))
[[ -z "$added" ]] || fail "the program wrote into HOME: $added"

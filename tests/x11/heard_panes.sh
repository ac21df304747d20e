#!/usr/bin/env bash
# Which panes are heard, as the sound server gets it: four clips of four tones play on
# the four panes, and the sink's monitor holds only pane N's tone after the key N, all
# four after 0, none after 消音, and after 音声ON what was heard before the mute (all
# four, the one pane chosen, or the pane chosen while muted). The keys go to the window
# as the user types them.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/sound_lib.sh"

TONES=(330 440 550 660)
RECORDING="$WORK/played.raw"
# Windows of 200 ms; a tone is heard above half the clips' level (0.125 of full scale)
# and not heard below a twelfth of it. A state is reached when it holds for 800 ms.
WINDOW_MS=200
HEARD=0.06
SILENT=0.01
RUN=4

start_sound_server
start_wm
start_vierro XDG_RUNTIME_DIR="$SOUND_RUNTIME"
drop_on_pane 0 "$CLIPS/tone_330_red.mp4" 160 120 red
drop_on_pane 1 "$CLIPS/tone_440_blue.mp4" 160 120 blue
drop_on_pane 2 "$CLIPS/tone_550_green.mp4" 160 120 green
drop_on_pane 3 "$CLIPS/tone_660_yellow.mp4" 160 120 yellow
start_recording "$RECORDING"

# The milliseconds recorded so far: the recording's moment of a command.
recorded_ms() { echo $(($(stat -c %s "$RECORDING") / (2 * 48000 / 1000))); }

# Each whole window from the recording's moment FROM on: its start, and the panes heard
# in it as four digits, pane 1 first: 1 heard, 0 silent, ? between. The last window may
# be cut short and is left out.
heard_panes() {
  tone_levels --window $WINDOW_MS "$RECORDING" "${TONES[@]}" | head -n -1 |
    awk -v from="$1" -v heard=$HEARD -v silent=$SILENT '$1 >= from {
      panes = ""
      for (i = 2; i <= NF; i++) panes = panes ($i > heard ? 1 : $i < silent ? 0 : "?")
      print $1, panes
    }'
}

# What was heard from the recording's moment FROM on, for a failure: the panes heard,
# window after window, runs counted, and the tones' levels in the last few windows.
heard_since() {
  heard_panes "$1" | awk '$2 != last { if (n) printf "%s x%d, ", last, n; last = $2; n = 0 } { n++ } END { printf "%s x%d", last, n }'
  echo "; last levels of 330 440 550 660 Hz:"
  tone_levels --window $WINDOW_MS "$RECORDING" "${TONES[@]}" | awk -v from="$1" '$1 >= from' | tail -n 5
}

# Waits, up to a minute, until the panes heard since the recording's moment FROM are
# PANES for RUN windows in a row: expect_heard FROM PANES WHAT. LATENCY becomes the
# longest time yet from a command to the start of its run.
LATENCY=0
expect_heard() {
  local from=$1 panes=$2 what=$3 deadline=$(($(now_ms) + 60000)) reached
  while (($(now_ms) < deadline)); do
    reached=$(heard_panes "$from" | awk -v panes="$panes" -v run=$RUN '
      $2 == panes { if (!held++) start = $1; if (held >= run) { print start; exit } next }
      { held = 0 }')
    if [[ -n $reached ]]; then
      ((reached - from > LATENCY)) && LATENCY=$((reached - from))
      return 0
    fi
    sleep 0.1
  done
  fail "after $what, not the panes $panes heard; from ${from} ms: $(heard_since "$from")"
}

# A command that leaves the same panes heard: they stay PANES in every window from the
# recording's moment FROM for twice the longest time a command took to be heard, and a
# run beyond: expect_held FROM PANES WHAT.
expect_held() {
  local from=$1 panes=$2 what=$3 end=$(($1 + 2 * LATENCY + RUN * WINDOW_MS)) deadline=$(($(now_ms) + 60000))
  until (($(recorded_ms) > end + WINDOW_MS)); do
    (($(now_ms) < deadline)) || fail "after $what, the recording stopped at $(recorded_ms) ms"
    sleep 0.1
  done
  heard_panes "$from" | awk -v panes="$panes" -v end="$end" '$1 <= end && $2 != panes { exit 1 }' ||
    fail "after $what, not the panes $panes heard throughout; from ${from} ms: $(heard_since "$from")"
}

# press KEY|消音|音声ON: the key typed on the window, or the button clicked.
press() {
  case $1 in
    消音) click_client 87 256 ;;
    音声ON) click_client 87 224 ;;
    *) xdotool key "$1" ;;
  esac
}

mark=$(recorded_ms)
click_client 87 143 # 再生
expect_heard "$mark" 1111 "再生"

# What is pressed, and the panes heard after it, in turn.
steps=(
  1:1000 2:0100 3:0010 4:0001 0:1111
  消音:0000 音声ON:1111
  3:0010 消音:0000 音声ON:0010
  0:1111 消音:0000 2:0000 音声ON:0100
  0:1111
)
heard=1111
for step in "${steps[@]}"; do
  command=${step%%:*} panes=${step#*:}
  mark=$(recorded_ms)
  press "$command"
  if [[ $panes == "$heard" ]]; then
    expect_held "$mark" "$panes" "$command"
  else
    expect_heard "$mark" "$panes" "$command"
  fi
  heard=$panes
done

stop_recording
tone_levels --window $WINDOW_MS "$RECORDING" "${TONES[@]}" >"$ARTIFACTS/$TEST_NAME-levels.txt"

wmctrl -i -c "$WINDOW"
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"
[[ ! -s "$WORK/vierro.log" ]] || fail "the program said: $(head -n 20 "$WORK/vierro.log")"

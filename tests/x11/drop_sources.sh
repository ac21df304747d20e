#!/usr/bin/env bash
# Drag sources good and bad, dragged over a pane in many moves and let go there: the
# program asks each source for its list of files once a drag, and the window answers
# the window manager's pings throughout, whatever the source does. A source that sends
# its list has the file loaded; one whose list is larger than the bound has its drop
# refused with a box; one that never answers (hung) or ends when asked loads nothing
# and shows nothing, and the next drop loads.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
: "${PING_PROBE:?path of ping_probe}"

# A name of 10 MB: the list it makes is larger than the bound (8 MB).
printf '/tmp/%s.mp4' "$(head -c 10485760 /dev/zero | tr '\0' a)" >"$WORK/huge-name"

# name | how the source answers | what it drags | what follows the drop
CASES=(
  "answers|yes|$CLIPS/red_320x240.mp4|loads"
  "a list larger than the bound|yes|--name-from $WORK/huge-name|box"
  "ends when asked|die|$CLIPS/blue_640x360.mp4|nothing"
  "never answers|never|$CLIPS/blue_640x360.mp4|nothing"
)

# Waits up to a minute for a line in the drag source's log; true if it came.
source_said() {
  for _ in $(seq 600); do
    grep -q "^$1" "$WORK/source.log" && return 0
    sleep 0.1
  done
  return 1
}

start_wm
start_vierro
for row in "${CASES[@]}"; do
  IFS='|' read -r name answer dragged outcome <<<"$row"
  "$PING_PROBE" --window "$WINDOW" --seconds 100 >"$WORK/ping.txt" &
  probe=$!
  # shellcheck disable=SC2086 # the dragged files are words
  QT_ENABLE_HIGHDPI_SCALING=0 "$DRAG_SOURCE" --at "$SOURCE_X,$SOURCE_Y" --seconds 100 --answer "$answer" $dragged \
    >"$WORK/source.log" 2>&1 &
  source_pid=$!
  source_said ready || fail "$name: the drag source did not start: $(cat "$WORK/source.log")"
  # Pressed on the source, taken to pane 0 and moved about on it 20 times, let go.
  pane_centre 0
  sx=$((SOURCE_X + 60)) sy=$((SOURCE_Y + 40))
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  for i in $(seq 10); do
    xdotool mousemove $((sx + (CX - sx) * i / 10)) $((sy + (CY - sy) * i / 10))
    sleep 0.05
  done
  for i in $(seq 20); do
    xdotool mousemove $((CX - 40 + i * 4)) $((CY - 20 + (i % 5) * 10))
    sleep 0.1
  done
  xdotool mouseup 1
  case $outcome in
    loads)
      source_said dropped || fail "$name: the drag did not end"
      PANE_W[0]=320 PANE_H[0]=240
      for _ in $(seq 100); do
        pane_colour 0 "$answer-loaded"
        [[ $COLOUR == red ]] && break
        sleep 0.1
      done
      [[ $COLOUR == red ]] || fail "$name: pane 0 shows $COLOUR, not the dropped clip"
      ;;
    box)
      source_said dropped || fail "$name: the drag did not end"
      for _ in $(seq 100); do
        (($(visible_windows) >= 2)) && break
        sleep 0.1
      done
      (($(visible_windows) >= 2)) || fail "$name: no message box says why the drop was refused"
      screenshot refused-box >/dev/null
      xdotool key Return
      ;;
    nothing) ;;
  esac
  # Ended: a hung source's end lets the pointer go.
  kill "$source_pid" 2>/dev/null || true
  wait "$source_pid" 2>/dev/null || true
  kill "$probe"
  wait "$probe" || true
  asked=$(grep -c '^asked' "$WORK/source.log" || true)
  ((asked == 1)) || fail "$name: the source was asked for the list $asked times in one drag"
  longest=$(sed -n 's/^longest_unanswered_ms //p' "$WORK/ping.txt")
  ((longest < 1000)) || fail "$name: a ping went unanswered for $longest ms"
  (($(visible_windows) == 1)) || fail "$name: a window is left over"
  kill -0 "$VIERRO_PID" 2>/dev/null || fail "$name: the program ended"
done

# Only the first drop loaded anything, and the window takes drops as before.
pane_colour 1 untouched
[[ $COLOUR == black ]] || fail "pane 1 shows $COLOUR"
drop_on_pane 1 "$CLIPS/blue_640x360.mp4" 640 360 blue

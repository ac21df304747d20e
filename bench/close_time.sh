#!/usr/bin/env bash
# Close to exit of the real program, as a user meets it: under a window manager, four
# clips dragged onto the four panes as from a file manager and playing, then the window
# manager's close (what its close button sends) and the time until the process has
# ended. Prints close_ms=... for each run, close_ms=hung for one that had not ended
# after HANG_SECONDS.
# Runs under an X server with the X-server tests' environment (VIERRO, ARTIFACTS,
# DRAG_SOURCE, CLIPS) and their helpers:
#   close_time.sh RUNS W0xH0,W1xH1,W2xH2,W3xH3 CLIP0 CLIP1 CLIP2 CLIP3   (the clips'
#   picture sizes, in the clips' order)
source "$(dirname "$0")/../tests/x11/lib.sh"
source "$(dirname "$0")/../tests/x11/drop_lib.sh"

HANG_SECONDS=30
runs=$1
IFS=, read -ra sizes <<<"$2"
shift 2
clips=("$@")
[[ ${#sizes[@]} -eq 4 && ${#clips[@]} -eq 4 ]] || fail "four sizes and four clips, not: ${sizes[*]} / ${clips[*]}"

# Fails unless every pane shows a picture (an empty pane is black): one grab of the
# rectangle the panes' centres span, since a screen that holds four large panes is too
# big to grab whole.
expect_four_pictures() {
  pane_centre 0
  local left=$CX top=$CY
  pane_centre 3
  local right=$CX bottom=$CY grab="$WORK/centres.png"
  import -window root -crop "$((right - left + 1))x$((bottom - top + 1))+$left+$top" +repage "$grab"
  for pane in 0 1 2 3; do
    pane_centre $pane
    [[ $(colour_name $(pixel "$grab" $((CX - left)) $((CY - top)))) != black ]] ||
      fail "pane $pane shows no picture: its drop missed it"
  done
}

start_wm
for _ in $(seq "$runs"); do
  PANE_W=(224 224 224 224)
  PANE_H=(170 170 170 170)
  start_vierro
  for pane in 0 1 2 3; do
    pane_centre $pane
    drag_onto "$CX" "$CY" "${clips[$pane]}"
    PANE_W[$pane]=${sizes[$pane]%x*}
    PANE_H[$pane]=${sizes[$pane]#*x}
  done
  click_client 87 143 # 再生
  sleep 1
  expect_four_pictures
  # A program still there this long after the close hangs; it is killed, since a hung
  # one may not take SIGTERM.
  sleep "$HANG_SECONDS" &
  sleeper=$!
  start=${EPOCHREALTIME//[!0-9]/}
  wmctrl -i -c "$WINDOW"
  status=0
  wait -n -p ended "$VIERRO_PID" "$sleeper" || status=$?
  end=${EPOCHREALTIME//[!0-9]/}
  if [[ $ended == "$sleeper" ]]; then
    kill -KILL "$VIERRO_PID"
    wait "$VIERRO_PID" || true
    echo "close_ms=hung"
  else
    kill "$sleeper"
    wait "$sleeper" || true
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
    us=$((10#$end - 10#$start))
    printf 'close_ms=%d.%03d\n' $((us / 1000)) $((us % 1000))
  fi
  VIERRO_PID=""
done

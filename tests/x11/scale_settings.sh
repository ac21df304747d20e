#!/usr/bin/env bash
# A scale for the window that is no number, or none a window can be shown at, is refused
# at the start in one line, with status 1: Qt alone shows no window at QT_SCALE_FACTOR=nan
# and waits for ever, and at 1000 takes gigabytes. A scale within reason starts.
source "$(dirname "$0")/lib.sh"

for setting in QT_SCALE_FACTOR=nan QT_SCALE_FACTOR=inf QT_SCALE_FACTOR=1000 QT_SCALE_FACTOR=0 QT_SCALE_FACTOR=-2 \
               QT_SCALE_FACTOR=two QT_SCREEN_SCALE_FACTORS=nan 'QT_SCREEN_SCALE_FACTORS=1;screen=1e9'; do
  status=0
  timeout 60 env "$setting" "$VIERRO" >"$WORK/out" 2>&1 || status=$?
  [[ $status -eq 1 ]] || fail "$setting: exit status $status, not 1: $(cat "$WORK/out")"
  [[ $(wc -l <"$WORK/out") -eq 1 ]] || fail "$setting: not one line: $(cat "$WORK/out")"
  grep -q "${setting%%=*}" "$WORK/out" || fail "$setting: the line does not name the setting: $(cat "$WORK/out")"
done

start_vierro QT_SCALE_FACTOR=1.5
kill "$VIERRO_PID"

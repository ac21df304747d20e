#!/usr/bin/env bash
# Without a display to show its window on, the program says so in one line and exits
# with status 1: with DISPLAY unset, and with DISPLAY naming no server.
source "$(dirname "$0")/lib.sh"

for display in unset :99999; do
  if [[ $display == unset ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$VIERRO" >"$WORK/out" 2>&1 && status=0 || status=$?
  else
    env -u WAYLAND_DISPLAY DISPLAY=$display "$VIERRO" >"$WORK/out" 2>&1 && status=0 || status=$?
  fi
  [[ $status -eq 1 ]] || fail "DISPLAY $display: exit status $status, not 1: $(cat "$WORK/out")"
  [[ $(wc -l <"$WORK/out") -eq 1 ]] || fail "DISPLAY $display: not one line: $(cat "$WORK/out")"
  grep -q 'no display' "$WORK/out" || fail "DISPLAY $display: it does not say there is no display: $(cat "$WORK/out")"
done

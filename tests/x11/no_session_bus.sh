#!/usr/bin/env bash
# Without a session bus (ssh -X, startx, a session without D-Bus) and with dbus-launch
# installed: the program starts no bus of its own, nor any process that outlives it,
# and writes nothing under HOME, through a start, the About box's link and the end. The
# link still opens the desktop's handler, which needs no bus.
source "$(dirname "$0")/lib.sh"
: "${HOMEPAGE:?the address the About box links to}"
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (Debian's dbus-x11)"

make_recording_desktop
# The processes the program may have started, which inherit its HOME: but for the
# test's own, and the dead ones no parent has reaped yet.
processes() {
  local status state ppid
  for proc in /proc/[0-9]*; do
    status=$(cat "$proc/stat" 2>/dev/null) || continue
    read -r state ppid _ <<<"${status##*) }"
    [[ $state != Z && $ppid != $$ && ${proc#/proc/} != $$ ]] || continue
    if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "HOME=$WORK/home"; then
      echo "${proc#/proc/} $(cat "$proc/comm" 2>/dev/null)"
    fi
  done | sort
}
processes >"$WORK/before"

start_vierro -u DBUS_SESSION_BUS_ADDRESS "${DESKTOP_ENV[@]}"
open_about_box window-menu
[[ -n "$ABOUT" ]] || fail "the About box did not open"
window_geometry "$ABOUT"
xdotool mousemove $((WX + 80)) $((WY + 71)) click 1
wait_until test -s "$RECORD" || true
[[ "$(cat "$RECORD" 2>/dev/null)" == "$HOMEPAGE" ]] || fail "the handler got '$(cat "$RECORD" 2>/dev/null)'"
xdotool key Escape
wait_until about_box_gone || fail "Escape left the About box open"
xdotool key alt+F4
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"

# What the program started may take a moment to end after it.
none_left() {
  processes >"$WORK/after"
  left=$(comm -13 "$WORK/before" "$WORK/after")
  [[ -z "$left" ]]
}
wait_until none_left || fail "processes outlived the program: $left"
[[ -z "$(ls -A "$HOME")" ]] || fail "the program wrote into HOME: $(find "$HOME")"

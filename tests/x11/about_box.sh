#!/usr/bin/env bash
# The window menu's About entry opens the About box over the disabled main window: its
# icon, its texts and the link, in the link colour, the hover colour, and after a click
# (opened by a temporary desktop's handler, which records the address) the visited one.
source "$(dirname "$0")/lib.sh"
: "${HOMEPAGE:?the address the About box links to}"

make_recording_desktop

# Counts the pixels of the region whose colour is near r g b (anti-aliased text mixes
# the colour with the background, so the darkest pixels are the ones to look at).
colour_pixels() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -fill white -fuzz 22% +opaque "$colour" \
    -fill black -opaque "$colour" -colorspace gray -threshold 50% -negate -format '%[fx:int(w*h*mean)]' info:
  echo
}

start_vierro "${DESKTOP_ENV[@]}"
open_about_box window-menu
[[ -n "$ABOUT" ]] || fail "the About box did not open"
window_geometry "$ABOUT"
AX=$WX AY=$WY
shot=$(screenshot about)
# The icon (11, 17 units: 19, 28 px) is drawn; the texts have ink.
[[ $(dark_pixels "$shot" $((AX + 19)) $((AY + 28)) 32 32) -gt 50 ]] || fail "no icon in the About box"
[[ $(dark_pixels "$shot" $((AX + 70)) $((AY + 16)) 200 14) -gt 30 ]] || fail "no version text"
# The link at (40, 40) units: (70, 65) px, in the link colour (0, 0, 238).
link_y=$((AY + 64))
[[ $(colour_pixels "$shot" $((AX + 70)) $link_y 200 16 '#0000EE') -gt 20 ]] || fail "the link is not in the link colour"

xdotool mousemove $((AX + 80)) $((AY + 71))
link_in() {
  shot=$(screenshot "$1")
  (($(colour_pixels "$shot" $((AX + 70)) $link_y 200 16 "$2") > 20))
}
wait_until link_in hover '#FF0000' || fail "the link is not in the hover colour"

xdotool click 1
wait_until test -s "$RECORD" || true
[[ "$(cat "$RECORD" 2>/dev/null)" == "$HOMEPAGE" ]] || fail "the handler got '$(cat "$RECORD" 2>/dev/null)'"
xdotool mousemove $((AX + 400)) $((AY + 200))
wait_until link_in visited '#551A8B' || fail "the link is not in the visited colour"

# While the box is up the main window takes no input; Escape ends the box.
xdotool key Escape
wait_until about_box_gone || fail "Escape left the About box open"
xdotool key alt+F4
wait_exit
[[ $EXIT_STATUS -eq 0 ]] || fail "exit status $EXIT_STATUS"

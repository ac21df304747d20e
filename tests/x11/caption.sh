#!/usr/bin/env bash
# What a pane says of its moment after a key: white text in its picture's top left
# corner, drawn into the frame at the screen's scale, also on a paused pane; and gone
# again once its time is up, the picture left as it was. SCALE_PERCENT sets the screen's
# scale (Xft.dpi), 100 by default.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drop_lib.sh"
source "$(dirname "$0")/screen_lib.sh"
TEST_NAME=caption_$SCALE_PERCENT

# Near-white pixels in the top left of pane 0's picture, a flat blue one: the caption's.
caption_pixels() {
  local shot
  shot=$(screenshot "$1")
  window_geometry
  pane_origin 0
  convert "$shot" -crop "$(device_px 200)x$(device_px 50)+$((WX + $(device_px "$PX")))+$((WY + $(device_px "$PY")))" \
    +repage -colorspace gray -threshold 85% -format '%[fx:int(w*h*mean)]' info:
  echo
}
caption_shown() { (($(caption_pixels shown) > 20)); }
caption_gone() { (($(caption_pixels gone) == 0)); }

start_wm
set_scale
start_vierro
drop_flat 0 blue 400x300
caption_gone || fail "pane 0 shows text before any key"

xdotool windowactivate --sync "$WINDOW"
wait_active "$WINDOW" "the main window"
xdotool key period
wait_until caption_shown || fail "no caption over pane 0 after '.'"
wait_until caption_gone || fail "the caption over pane 0 stayed"
expect_screen "the caption gone"

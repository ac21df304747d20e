#!/usr/bin/env bash
# The control panel's frames as its template gives them: the group box's caption sits
# across the frame's top line, which is left out behind the text, and the five buttons
# that carry WS_EX_STATICEDGE have its thin sunken edge, one pixel of the shadow colour
# on top and left and of the highlight on bottom and right, the colours of the group
# box's etched frame.
source "$(dirname "$0")/lib.sh"

start_vierro
window_geometry
shot=$(screenshot panel)

# A control's rectangle on the screen from its template's dialog units (x y cx cy), at
# the dialog font's base units (7 x 13 px), rounded as MapDialogRect rounds: sets L T R B,
# the first and last pixels.
control_rect() {
  L=$((WX + ($1 * 7 + 2) / 4))
  T=$((WY + ($2 * 13 + 4) / 8))
  R=$((WX + (($1 + $3) * 7 + 2) / 4 - 1))
  B=$((WY + (($2 + $4) * 13 + 4) / 8 - 1))
}

# Fails unless the region (x y w h) is all of one grey level.
expect_level() {
  local what=$1 level=$2 levels
  levels=$(grey_levels "$shot" "${@:3}" | tr '\n' ' ')
  [[ $levels == "$level " ]] || fail "$what is not all $level: $levels"
}

# The group box: its left side gives the frame's two colours, the etched line's shadow
# and, one pixel in, its highlight.
control_rect 7 7 85 168
read -r shadow < <(grey_rows "$shot" "$L" $((T + 40)) 1 1)
read -r highlight < <(grey_rows "$shot" $((L + 1)) $((T + 40)) 1 1)
read -r background < <(grey_rows "$shot" $((WX + 408)) $((WY + 100)) 1 1)
((shadow < background && background < highlight)) ||
  fail "the frame is not etched: shadow $shadow, highlight $highlight on $background"
expect_level "the group box's left side" "$shadow" "$L" $((T + 20)) 1 $((B - T - 40))

# The frame's top line: the first row of the shadow colour near the right side, clear of
# the caption.
line=""
for ((y = T; y < T + 30; y++)); do
  read -r level < <(grey_rows "$shot" $((R - 4)) "$y" 1 1)
  if ((level == shadow)); then line=$y; break; fi
done
[[ -n $line ]] || fail "no top line near the group box's right side"
# Along it, the line runs from the left side to the caption and from the caption to the
# right side; where it is left out, the caption's text stands above and below it, and
# the highlight beneath it is left out too.
read -r -a row < <(grey_rows "$shot" "$L" "$line" $((R - L)) 1)
gap_start=0
while ((gap_start < ${#row[@]} && row[gap_start] == shadow)); do gap_start=$((gap_start + 1)); done
gap_end=$((${#row[@]} - 1))
while ((gap_end > gap_start && row[gap_end] == shadow)); do gap_end=$((gap_end - 1)); done
gap=$((gap_end - gap_start + 1))
((gap_start >= 4 && gap_end < ${#row[@]} - 4)) ||
  fail "the top line does not run on either side of the caption (left out over $gap_start-$gap_end of ${#row[@]})"
((gap > 30)) || fail "the top line is left out over $gap px only, not behind a caption"
above=$(dark_pixels "$shot" $((L + gap_start)) "$T" "$gap" $((line - T)))
below=$(dark_pixels "$shot" $((L + gap_start)) $((line + 2)) "$gap" 6)
((above > 10 && below > 10)) ||
  fail "the caption does not sit across the top line ($above dark pixels above it, $below below)"
read -r -a beneath < <(grey_rows "$shot" $((L + gap_start)) $((line + 1)) "$gap" 1)
for level in "${beneath[@]}"; do
  ((level <= background)) || fail "the line's highlight runs behind the caption"
done
read -r -a before < <(grey_rows "$shot" $((L + gap_start)) "$line" 2 1)
[[ ${before[*]} == "$background $background" ]] ||
  fail "no background between the line and the caption (${before[*]})"

# The five buttons: play, stop, pause, sound on, mute.
for button in "14 79 71 18" "14 97 35 18" "50 97 35 18" "14 129 71 18" "14 149 71 18"; do
  control_rect $button
  expect_level "the top edge of the button at $button" "$shadow" "$L" "$T" $((R - L)) 1
  expect_level "the left edge of the button at $button" "$shadow" "$L" "$T" 1 $((B - T))
  expect_level "the bottom edge of the button at $button" "$highlight" "$L" "$B" $((R - L + 1)) 1
  expect_level "the right edge of the button at $button" "$highlight" "$R" "$T" 1 $((B - T + 1))
done

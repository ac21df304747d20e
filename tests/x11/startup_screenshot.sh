#!/usr/bin/env bash
# The program opens one window captioned "Vierro": the control panel with its Japanese
# captions in a Japanese font, four empty panes two by two, the window sized by the layout.
source "$(dirname "$0")/lib.sh"

[[ $(fc-match -f '%{family[0]}' IPAPGothic) == IPAPGothic ]] || fail "IPAPGothic is not installed"
start_vierro
[[ $(xdotool search --onlyvisible --name '^Vierro$' | wc -l) -eq 1 ]] || fail "expected exactly one window"
window_geometry
shot=$(screenshot startup)

# Four empty 224 x 170 panes: the layout puts the right column 10 px right of the left
# one and the bottom row 10 px below the top one; the window is 20 and 40 px larger.
[[ $WW -eq 657 && $WH -eq 414 ]] || fail "window is ${WW}x${WH}, expected 657x414"
for pane in "179 24" "413 24" "179 204" "413 204"; do
  set -- $pane
  read -r r g b < <(pixel "$shot" $((WX + $1 + 112)) $((WY + $2 + 85)))
  [[ $r -lt 30 && $g -lt 30 && $b -lt 30 ]] || fail "pane at $pane is not the empty black picture ($r $g $b)"
done
# Between the panes: the dialog's background.
read -r r g b < <(pixel "$shot" $((WX + 408)) $((WY + 100)))
[[ $r -gt 200 && $g -gt 200 && $b -gt 200 ]] || fail "the gap between panes is not background ($r $g $b)"
# The check boxes' and buttons' captions are drawn: ink in each caption's place.
for caption in "44 38 60 14" "44 59 60 14" "44 80 80 14" "60 135 60 14" "30 165 40 14" "90 165 55 14" "60 217 60 14" "60 249 40 14"; do
  set -- $caption
  ink=$(dark_pixels "$shot" $((WX + $1)) $((WY + $2)) $3 $4)
  [[ $ink -gt 15 ]] || fail "no caption drawn at $caption ($ink dark pixels)"
done

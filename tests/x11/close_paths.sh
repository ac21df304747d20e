#!/usr/bin/env bash
# Enter and Escape leave the window open; the window manager's close, Alt+F4 and the
# window menu's Close end the program with status 0; the program writes no file.
source "$(dirname "$0")/lib.sh"

expect_closed_by() {
  local how=$1
  start_vierro
  xdotool key --window "$WINDOW" Return
  xdotool key --window "$WINDOW" Escape
  sleep 0.5
  kill -0 "$VIERRO_PID" 2>/dev/null || fail "Enter or Escape ended the program"
  case $how in
    alt-f4) xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true; xdotool key alt+F4 ;;
    wm-close) wmctrl -i -c "$WINDOW" ;;
    menu-close)
      open_window_menu window-menu
      # Close by its mnemonic: 閉じる(&C).
      xdotool key c ;;
  esac
  wait_exit
  [[ $EXIT_STATUS -eq 0 ]] || fail "closing by $how: exit status $EXIT_STATUS"
  [[ -z "$(ls -A "$HOME")" ]] || fail "closing by $how: the program wrote into HOME: $(ls -A "$HOME")"
}

start_wm
expect_closed_by wm-close
expect_closed_by alt-f4
expect_closed_by menu-close

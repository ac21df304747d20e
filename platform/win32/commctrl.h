// Stands in for the common controls' tooltip window: tools (a window, or a rectangle of
// it) whose text shows in a tip when the relayed mouse moves rest on them. Plain C++
// declarations; the host behind them, on QToolTip, is in tooltip.cpp.
#pragma once

#include "win32/winuser.h"

#define TOOLTIPS_CLASSA "tooltips_class32"

enum : UINT {
    TTM_ADDTOOLA = WM_USER + 4,
    TTM_RELAYEVENT = WM_USER + 7,
    TTM_GETTOOLCOUNT = WM_USER + 13,
};

struct TOOLINFOA {
    HWND hwnd;
    UINT_PTR uId;
    RECT rect; // in the tool window's client coordinates
    LPSTR lpszText;
};

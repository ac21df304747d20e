// Stands in for the common controls' tooltip window: tools (a window, or a rectangle of
// it) whose text shows in a tip when the relayed mouse moves rest on them. Plain C++
// declarations; the host behind them, on QToolTip, is in tooltip.cpp.
#pragma once

#include "win32/winuser.h"

#define TOOLTIPS_CLASSA "tooltips_class32"

// The tooltip window's messages: one list, as for the window messages (winuser.h).
#define WIN32_TOOLTIP_MESSAGES(X)                                                                                      \
    X(TTM_ADDTOOLA, WM_USER + 4)                                                                                       \
    X(TTM_RELAYEVENT, WM_USER + 7)                                                                                     \
    X(TTM_GETTOOLCOUNT, WM_USER + 13)

enum : UINT {
#define WIN32_TOOLTIP_MESSAGE_ID(name, value) name = value,
    WIN32_TOOLTIP_MESSAGES(WIN32_TOOLTIP_MESSAGE_ID)
#undef WIN32_TOOLTIP_MESSAGE_ID
};

struct TOOLINFOA {
    HWND hwnd;
    UINT_PTR uId;
    RECT rect; // in the tool window's client coordinates
    LPSTR lpszText;
};

// The window menu: the layer's own menu for each window with WS_SYSMENU (the model the
// menu calls of winuser.h read and change), and its tracking: the menu's messages, the
// popup the host shows, and the chosen entry as WM_SYSCOMMAND, as on the original
// platform. Plain C++; platform code only.
#pragma once

#include "win32/wintypes.h"

#include <functional>
#include <optional>
#include <string>

namespace win32layer {

// How a drawing kit wants the popup drawn.
struct PopupMenuLook {
    COLORREF background;
    COLORREF highlight;
    COLORREF text;
    bool border;
};

// One entry of a popup as the host shows it; a separator has no text.
struct PopupMenuEntry {
    bool separator = false;
    std::string text; // UTF-8; a tab parts the shortcut's name from the text
    UINT_PTR id = 0;
    bool enabled = true;
};

// The menu kit's hand in drawing the window menu: asked for its look as each popup opens.
void SetPopupMenuLookSource(std::function<std::optional<PopupMenuLook>()> source);

// Shows the window menu at a screen point and sends WM_SYSCOMMAND for the chosen entry.
void TrackSystemMenu(HWND hwnd, POINT screenPoint);

} // namespace win32layer

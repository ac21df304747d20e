// The Qt host's part of the default processing (the core's DefWindowProcA hands it what
// needs the window system; a message that came from a Qt event has already gone back to
// Qt there): the cursor, the background painted in the dialog colour, and the window
// manager moving the window.
#include "qthost/host.h"

#include <QWindow>

namespace win32layer {

LRESULT QtDefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_SETCURSOR:
        // Only a cursor of the widget's own needs undoing; this runs on every move.
        if (QWidget* widget = WidgetOf(hwnd);
            widget && reinterpret_cast<HWND>(wParam) == hwnd && widget->testAttribute(Qt::WA_SetCursor))
            widget->unsetCursor();
        return FALSE;

    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MOVE)
            if (QWidget* widget = WidgetOf(hwnd); widget && widget->windowHandle())
                widget->windowHandle()->startSystemMove();
        return 0;

    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }

    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));

    default:
        return 0;
    }
}

} // namespace win32layer

// The default processing every window gets: what DefWindowProc does on the original
// platform for the messages the program sends or receives. A message that came from the
// host's own event hands it back; what else needs the window system (drawing, the
// cursor, moving the window) is the host's default processing.
#include "core/system_menu.h"
#include "core/textbuffer.h"
#include "core/window.h"

using namespace win32layer;

namespace {

// What needs the window system: a message made from a host event hands the event back;
// the host does the rest.
LRESULT HostDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (HandBackHostEvent(hwnd, msg))
        return 0;
    return Driver().DefaultProcessing(hwnd, msg, wParam, lParam);
}

LRESULT SystemCommand(HWND hwnd, const Window& window, UINT msg, WPARAM command, LPARAM lParam)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        if (window.style & WS_MINIMIZEBOX)
            ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_KEYMENU: {
        POINT at{0, 0};
        ClientToScreen(hwnd, &at);
        TrackSystemMenu(hwnd, at);
        break;
    }
    default:
        return HostDefault(hwnd, msg, command, lParam);
    }
    return 0;
}

} // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return 0;
    bool child = window->style & WS_CHILD;
    HWND parent = window->parent;
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == VK_F1) {
            SendMessageA(TopLevelOf(hwnd), WM_HELP, 0, 0);
            return 0;
        }
        return HostDefault(hwnd, msg, wParam, lParam);

    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_SPACE) {
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
            return 0;
        }
        // Shift+F10 asks for the context menu from the keyboard.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
            return 0;
        }
        return HostDefault(hwnd, msg, wParam, lParam);

    case WM_MOUSEWHEEL:
        // The wheel goes up to the first window that takes it.
        if (child && parent)
            return SendMessageA(parent, msg, wParam, lParam);
        return 0;

    case WM_CONTEXTMENU:
        if (child && parent)
            return SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
        if (window->style & WS_SYSMENU) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (at.x == -1 && at.y == -1) {
                at = {0, 0};
                ClientToScreen(hwnd, &at);
            }
            TrackSystemMenu(hwnd, at);
        }
        return 0;

    case WM_SETCURSOR:
        // The parent may set the cursor for its children; otherwise the class cursor.
        if (child && parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        return HostDefault(hwnd, msg, wParam, lParam);

    case WM_SYSCOMMAND:
        return SystemCommand(hwnd, *window, msg, wParam, lParam);

    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;

    case WM_SETFONT:
        window->font = reinterpret_cast<HFONT>(wParam);
        if (window->host)
            window->host->FontChanged(window->font, lParam != 0);
        return 0;

    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);

    case WM_SETICON: {
        HICON& slot = window->icons[wParam == ICON_BIG ? 1 : 0];
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        if (window->host)
            window->host->IconsChanged(window->icons);
        return reinterpret_cast<LRESULT>(old);
    }

    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        window->text = text ? text : "";
        if (window->host)
            window->host->TitleChanged(window->text);
        return TRUE;
    }

    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        size_t size = static_cast<size_t>(wParam);
        if (!buffer || size == 0)
            return 0;
        return static_cast<LRESULT>(CopyToBuffer(window->text, buffer, size));
    }

    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());

    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window->icons[1]);

    case WM_HELP:
        // A child's help request goes to its parent, up to the top-level window.
        if (child && parent)
            return SendMessageA(parent, WM_HELP, wParam, lParam);
        return 0;

    default:
        return HostDefault(hwnd, msg, wParam, lParam);
    }
}

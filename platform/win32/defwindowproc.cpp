// The default processing every window gets: what DefWindowProc does on the original
// platform for the messages the program sends or receives. Messages that came from a
// Qt event go back to Qt here.
#include "win32/host.h"
#include "win32/textbuffer.h"

#include <QWindow>

using namespace win32host;

namespace {

LRESULT SystemCommand(HWND hwnd, WPARAM command)
{
    QWidget* widget = hwnd->widget;
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        if (hwnd->style & WS_MINIMIZEBOX)
            ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_MOVE:
        if (widget && widget->windowHandle())
            widget->windowHandle()->startSystemMove();
        break;
    case SC_KEYMENU: {
        POINT at{0, 0};
        ClientToScreen(hwnd, &at);
        TrackSystemMenu(hwnd, at);
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT SetIcon(HWND hwnd, WPARAM which, HICON icon)
{
    int slot = which == ICON_BIG ? 1 : 0;
    HICON old = hwnd->icons[slot];
    hwnd->icons[slot] = icon;
    if (hwnd->widget && hwnd->widget->isWindow()) {
        QIcon qicon;
        for (HICON i : hwnd->icons)
            if (i)
                qicon.addPixmap(QPixmap::fromImage(i->image));
        hwnd->widget->setWindowIcon(qicon);
    }
    return reinterpret_cast<LRESULT>(old);
}

} // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hwnd))
        return 0;
    bool child = hwnd->style & WS_CHILD;
    switch (msg) {
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        DeferToQt(hwnd);
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_F1) {
            SendMessageA(TopLevelOf(hwnd), WM_HELP, 0, 0);
            return 0;
        }
        if (wParam == VK_F10 && (lParam & 0x1)) {
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
            return 0;
        }
        DeferToQt(hwnd);
        return 0;

    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_SPACE) {
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
            return 0;
        }
        DeferToQt(hwnd);
        return 0;

    case WM_CONTEXTMENU:
        if (child && hwnd->parent)
            return SendMessageA(hwnd->parent, WM_CONTEXTMENU, wParam, lParam);
        if (hwnd->style & WS_SYSMENU) {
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
        if (child && hwnd->parent && SendMessageA(hwnd->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // Only a cursor of the widget's own needs undoing; this runs on every move.
        if (hwnd->widget && reinterpret_cast<HWND>(wParam) == hwnd && hwnd->widget->testAttribute(Qt::WA_SetCursor))
            hwnd->widget->unsetCursor();
        return FALSE;

    case WM_SYSCOMMAND:
        return SystemCommand(hwnd, wParam);

    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;

    case WM_SETFONT:
        hwnd->font = reinterpret_cast<HFONT>(wParam);
        if (hwnd->widget && hwnd->font)
            hwnd->widget->setFont(hwnd->font->font);
        if (lParam && hwnd->widget)
            hwnd->widget->update();
        return 0;

    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(hwnd->font);

    case WM_SETICON:
        return SetIcon(hwnd, wParam, reinterpret_cast<HICON>(lParam));

    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        hwnd->text = text ? text : "";
        if (hwnd->widget && hwnd->widget->isWindow())
            hwnd->widget->setWindowTitle(QString::fromUtf8(hwnd->text.c_str()));
        return TRUE;
    }

    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        size_t size = static_cast<size_t>(wParam);
        if (!buffer || size == 0)
            return 0;
        return static_cast<LRESULT>(CopyToBuffer(hwnd->text, buffer, size));
    }

    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(hwnd->text.size());

    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }

    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(hwnd->icons[1]);

    case WM_HELP:
        // A child's help request goes to its parent, up to the top-level window.
        if (child && hwnd->parent)
            return SendMessageA(hwnd->parent, WM_HELP, wParam, lParam);
        return 0;

    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));

    default:
        return 0;
    }
}

// The default processing every window gets: what DefWindowProc does on the original
// platform for the messages the program sends or receives. Messages that came from a
// Qt event go back to Qt here.
#include "win32/host.h"
#include "win32/textbuffer.h"

#include <QWindow>

using namespace win32host;

namespace {

// SC_CLOSE sends a message whose handler may destroy the window, so nothing after that send
// touches the window reference or the widget.
LRESULT SystemCommand(HWND hwnd, const Window& window, WPARAM command)
{
    QWidget* widget = window.widget;
    // The low four bits of a system command are reserved for the system and are masked off before
    // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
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
    case SC_MOVE:
        // The window manager carries out the move. A widget has no windowHandle until its native
        // window exists, hence the test.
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

// Returns the icon the slot held before and destroys nothing, so the old handle is still the
// caller's to deal with. ICON_BIG goes to slot 1 and any other value to slot 0.
LRESULT SetIcon(Window& window, WPARAM which, HICON icon)
{
    int slot = which == ICON_BIG ? 1 : 0;
    HICON old = window.icons[slot];
    window.icons[slot] = icon;
    // Qt shows a window icon for top-level widgets, so a child just keeps the handles. Both slots
    // go into one QIcon, which lets Qt choose the better size; a slot whose handle finds no icon
    // is skipped.
    if (window.widget && window.widget->isWindow()) {
        QIcon qicon;
        for (HICON handle : window.icons)
            if (const Icon* i = Lookup<Icon>(handle))
                qicon.addPixmap(QPixmap::fromImage(i->image));
        window.widget->setWindowIcon(qicon);
    }
    return reinterpret_cast<LRESULT>(old);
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
        DeferToQt(hwnd);
        return 0;

    case WM_SYSKEYDOWN:
        // Alt+F4 takes the long way round: WM_SYSCOMMAND to the top-level window, then WM_CLOSE
        // from SystemCommand, then DestroyWindow. A window procedure can step in at either
        // message, as DialogClassProc does for WM_CLOSE.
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
            // GET_X_LPARAM and GET_Y_LPARAM read 0xFFFF as a signed 16-bit -1, so the position
            // arrives as (-1, -1), the mark of a request made from the keyboard.
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
            return 0;
        }
        DeferToQt(hwnd);
        return 0;

    case WM_CONTEXTMENU:
        // wParam goes up unchanged, so the parent still learns which window the request began in.
        if (child && parent)
            return SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
        if (window->style & WS_SYSMENU) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A keyboard request has no pointer position, so the menu opens at the top left corner
            // of the client area.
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
        // Only a cursor of the widget's own needs undoing; this runs on every move.
        if (QWidget* widget = WidgetOf(hwnd);
            widget && reinterpret_cast<HWND>(wParam) == hwnd && widget->testAttribute(Qt::WA_SetCursor))
            widget->unsetCursor();
        // FALSE from a parent lets the child that asked it carry on with its own cursor.
        return FALSE;

    case WM_SYSCOMMAND:
        return SystemCommand(hwnd, *window, wParam);

    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;

    case WM_SETFONT:
        // The handle is stored even when it finds no font; the widget then keeps the font it had.
        window->font = reinterpret_cast<HFONT>(wParam);
        if (const Font* font = Lookup<Font>(window->font); font && window->widget)
            window->widget->setFont(font->font);
        if (lParam && window->widget)
            window->widget->update();
        return 0;

    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);

    case WM_SETICON:
        return SetIcon(*window, wParam, reinterpret_cast<HICON>(lParam));

    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        window->text = text ? text : "";
        if (window->widget && window->widget->isWindow())
            window->widget->setWindowTitle(QString::fromUtf8(window->text.c_str()));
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
        // The length is in bytes of UTF-8, without a terminator: one three-byte kana counts as 3.
        return static_cast<LRESULT>(window->text.size());

    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        // wParam carries the device context that BeginPaint has just made. The TRUE below makes
        // BeginPaint clear fErase, which tells the program that the background is done.
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }

    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window->icons[1]);

    case WM_HELP:
        // A child's help request goes to its parent, up to the top-level window.
        if (child && parent)
            return SendMessageA(parent, WM_HELP, wParam, lParam);
        return 0;

    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));

    default:
        return 0;
    }
}

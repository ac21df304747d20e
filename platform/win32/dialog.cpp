// The dialog manager: building a dialog from its template in dialog units with the
// dialog font, the dialog class's default behaviour, the modal loop, and the keyboard
// interface (Enter, Escape) that IsDialogMessage gives.
#include "win32/host.h"

#include <QEventLoop>
#include <QFontMetrics>

#include <cstdlib>

using namespace win32host;

namespace {

// Rounds to nearest, with halves going away from zero: 5 * 6 / 4 is (30 + 2) / 4 = 8, and -5 gives
// -8. The product is 64-bit so that it cannot overflow before the division. The denominator must
// be positive; the callers here pass 4, 8 and 72.
int MulDiv(int number, int numerator, int denominator)
{
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Faces of the original platform and the Debian faces that stand in for them.
const char* SubstituteFace(const std::string& face)
{
    if (face == "ＭＳ Ｐゴシック" || face == "MS PGothic")
        return "IPAPGothic";
    if (face == "ＭＳ ゴシック" || face == "MS Gothic")
        return "IPAGothic";
    return nullptr;
}

// Check boxes, radio buttons and group boxes share the Button class, so the type bits of the style
// have to tell a push button apart.
bool IsPushButton(const Window& window)
{
    DWORD type = window.style & BS_TYPEMASK;
    return window.className == "Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

HWND DefaultButton(HWND dialog)
{
    for (HWND child : ChildrenOf(dialog)) {
        const Window* button = WindowOf(child);
        if (button->className == "Button" && (button->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return child;
    }
    return GetDlgItem(dialog, IDOK);
}

// The walk stops at the first window without WS_CHILD, because the parent of such a window is its
// owner: a popup owned by the dialog does not count as part of it. A window is within itself, and
// a dead handle is within nothing.
bool IsWithin(HWND hwnd, HWND ancestor)
{
    for (const Window* window = WindowOf(hwnd); window; window = WindowOf(hwnd)) {
        if (hwnd == ancestor)
            return true;
        if (!(window->style & WS_CHILD))
            return false;
        hwnd = window->parent;
    }
    return false;
}

// CustomizeWindowHint turns off Qt's default title bar hints, so the window gets just those its
// style asks for.
Qt::WindowFlags TopLevelFlags(DWORD style, bool owned)
{
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QFont DialogFont(const DialogTemplate& tmpl)
{
    // A face without a substitute is requested under its own name. A 9 point font becomes 9 * 96 /
    // 72 = 12 pixels.
    const char* substitute = SubstituteFace(tmpl.typeface);
    QFont font(QString::fromUtf8(substitute ? substitute : tmpl.typeface.c_str()));
    // Points at the original platform's 96 pixels per inch, in pixels, so the layout
    // does not depend on the screen's reported resolution.
    font.setPixelSize(MulDiv(tmpl.pointSize, 96, 72));
    if (tmpl.weight >= 700)
        font.setBold(true);
    font.setItalic(tmpl.italic != 0);
    return font;
}

} // namespace

namespace win32host {

// The order matters: the font sets the base units, the base units set the sizes, and WM_INITDIALOG
// must find the controls in place. Returns null if a control cannot be made or if the dialog is
// destroyed while it handles WM_INITDIALOG.
HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam)
{
    bool child = tmpl.style & WS_CHILD;
    QWidget* ownerWidget = WidgetOf(owner);
    auto* widget = new QWidget(child ? ownerWidget : nullptr);
    if (!child) {
        widget->setWindowFlags(TopLevelFlags(tmpl.style, ownerWidget != nullptr));
        if (ownerWidget) {
            // Kept above its owner by the window manager, and input to other windows
            // is refused while it runs.
            widget->setParent(ownerWidget, widget->windowFlags());
            widget->setWindowModality(Qt::ApplicationModal);
        }
    }
    // WS_VISIBLE is held back here; the dialog is shown further down, once WM_INITDIALOG has been
    // handled.
    HWND dialog = CreateHostWindow(widget, "#32770", DialogClassProc, owner, 0, tmpl.style & ~WS_VISIBLE, tmpl.exStyle);
    widget->setMouseTracking(true);
    widget->setAcceptDrops(tmpl.exStyle & WS_EX_ACCEPTFILES);
    if (tmpl.exStyle & WS_EX_TOPMOST)
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QFont font = DialogFont(tmpl);
    QFontMetrics metrics(font);
    Window* window = WindowOf(dialog);
    // The average width of the 52 letters, rounded to nearest: a total of 390 pixels gives 390 /
    // 26 = 15, then (15 + 1) / 2 = 8 for an average of 7.5. MapDialogRect refuses to work until
    // this is set.
    window->baseUnitX =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    window->baseUnitY = metrics.height();
    HFONT dialogFont = AddHandle(std::make_unique<Font>(Font{font}));
    window->ownedFont = dialogFont;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
    SetWindowTextA(dialog, tmpl.caption.c_str());

    RECT frame{tmpl.x, tmpl.y, tmpl.x + tmpl.cx, tmpl.y + tmpl.cy};
    MapDialogRect(dialog, &frame);
    QPoint origin(frame.left, frame.top);
    // The template's position is relative to the owner's client area, while a top-level widget is
    // moved in screen coordinates. A child dialog stays in its parent's coordinates.
    if (ownerWidget && !child)
        origin = ownerWidget->mapToGlobal(origin);
    widget->move(origin);
    if (child || (tmpl.style & WS_THICKFRAME))
        widget->resize(frame.right - frame.left, frame.bottom - frame.top);
    else
        widget->setFixedSize(frame.right - frame.left, frame.bottom - frame.top);

    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT pixels{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &pixels);
        // A class id in braces is left to the caller's factory. Without a factory such an item
        // yields no control, and the whole dialog is given up.
        HWND control = item.windowClass.starts_with("{") ? (factory ? factory(dialog, item, pixels) : nullptr)
                                                         : CreateBuiltinControl(dialog, item, pixels);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        // A text such as "#101" names icon resource 101. The class is tested too, because the same
        // style bits mean something else on a button. The icon is loaded as shared, so the control
        // does not own it.
        if ((item.style & SS_TYPEMASK) == SS_ICON && item.windowClass == "STATIC" && item.text.starts_with("#"))
            WindowOf(control)->icons[1] = LoadImageA(
                GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<WORD>(std::atoi(item.text.c_str() + 1))),
                IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
        QWidget* controlWidget = WidgetOf(control);
        if (!(item.style & WS_VISIBLE))
            controlWidget->hide();
        if (item.style & WS_DISABLED)
            controlWidget->setEnabled(false);
        if (!firstTabStop && (item.style & WS_TABSTOP) && (item.style & WS_VISIBLE))
            firstTabStop = control;
    }

    // The handler may end or destroy the dialog, so the window is looked up again before it is
    // used. A nonzero result asks for the focus to be set here; zero means the handler has placed
    // it itself.
    LRESULT focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    window = WindowOf(dialog);
    if (!window)
        return nullptr;
    if (tmpl.style & WS_VISIBLE && !window->endDialogCalled)
        ShowWindow(dialog, SW_SHOW);
    if (focus && firstTabStop && IsLive(firstTabStop))
        SetFocus(firstTabStop);
    return dialog;
}

// Gives the result stored by EndDialog, or -1 if the dialog no longer exists. The dialog is not
// destroyed here.
INT_PTR RunModalLoop(HWND dialog)
{
    Window* window = WindowOf(dialog);
    if (!window)
        return -1;
    // EndDialog may already have been called during WM_INITDIALOG. No loop was there to quit then,
    // so starting one now would leave it waiting for an end that has passed.
    if (!window->endDialogCalled) {
        // A modal dialog shows whether or not its template says WS_VISIBLE.
        if (!IsWindowVisible(dialog))
            ShowWindow(dialog, SW_SHOW);
        QEventLoop loop;
        if (Window* shown = WindowOf(dialog))
            shown->modalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        // The loop lives on this stack frame, so the pointer must be cleared before EndDialog
        // could use it again. The dialog may have been destroyed meanwhile, hence the fresh
        // lookup.
        if (Window* ended = WindowOf(dialog))
            ended->modalLoop = nullptr;
    }
    window = WindowOf(dialog);
    return window ? window->modalResult : -1;
}

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        // A dialog closes as if Cancel were pressed.
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace win32host

// Records the result and asks the loop to quit, but neither hides nor destroys the dialog. A
// second call replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    Window* window = WindowOf(dialog);
    if (!window)
        return FALSE;
    window->endDialogCalled = true;
    window->modalResult = result;
    if (window->modalLoop)
        window->modalLoop->quit();
    return TRUE;
}

// TRUE means the message has been dealt with and should not be dispatched as well. Keys other than
// Enter and Escape are left to the caller.
BOOL IsDialogMessageA(HWND dialog, MSG* msg)
{
    if (!IsLive(dialog) || !msg || !IsWithin(msg->hwnd, dialog))
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)
        return FALSE;
    if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE)
        return FALSE;
    if (msg->message == WM_KEYUP)
        return TRUE; // the key's press has done the work
    if (msg->wParam == VK_ESCAPE) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    }
    HWND focus = GetFocus();
    const Window* focused = WindowOf(focus);
    // Enter presses the focused push button if it is a direct child of the dialog, otherwise the
    // default button. With no button at all, IDOK is sent with a null control; a disabled button
    // swallows the key.
    HWND button = (focused && focused->parent == dialog && IsPushButton(*focused)) ? focus : DefaultButton(dialog);
    int id = button ? GetDlgCtrlID(button) : IDOK;
    if (!button || IsWindowEnabled(button))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    return TRUE;
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height: with base units of 6 and 12, x = 50 maps to 75 and y = 14 to 21. The edges are
// converted, not the width and height, so rounding can shift a size by a pixel.
BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    const Window* window = WindowOf(dialog);
    if (!window || !rect || window->baseUnitX == 0)
        return FALSE;
    rect->left = MulDiv(rect->left, window->baseUnitX, 4);
    rect->right = MulDiv(rect->right, window->baseUnitX, 4);
    rect->top = MulDiv(rect->top, window->baseUnitY, 8);
    rect->bottom = MulDiv(rect->bottom, window->baseUnitY, 8);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

// The dialog manager's rules that need no window system: dialog units, the dialog
// class's default behaviour, how a dialog ends, and the keyboard interface (Enter,
// Escape) that IsDialogMessage gives. The dialog is built by the host (dialog_builder).
#include "core/dialog_units.h"
#include "core/window.h"
#include "core/window_classes.h"

using namespace win32layer;

namespace {

bool IsPushButton(const Window& window)
{
    // Button kinds are numbers in the low style bits, not separate flags: BS_PUSHBUTTON is 0, so
    // it can only be recognised by masking and comparing.
    DWORD type = window.style & BS_TYPEMASK;
    return window.className == kButtonClass && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The first child styled as default button wins; without one, the control with id IDOK serves, and
// the result is null if that is missing too.
HWND DefaultButton(HWND dialog)
{
    for (HWND child : ChildrenOf(dialog)) {
        const Window* button = WindowOf(child);
        if (button->className == kButtonClass && (button->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return child;
    }
    return GetDlgItem(dialog, IDOK);
}

bool IsWithin(HWND hwnd, HWND ancestor)
{
    // Equality is tested before the style, so the dialog itself counts as within. The climb ends
    // at the first window without WS_CHILD, so a popup's parent link is not followed.
    for (const Window* window = WindowOf(hwnd); window; window = WindowOf(hwnd)) {
        if (hwnd == ancestor)
            return true;
        if (!(window->style & WS_CHILD))
            return false;
        hwnd = window->parent;
    }
    return false;
}

} // namespace

namespace win32layer {

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        // TRUE lets CreateDialogFromTemplate put the focus on the first tab stop.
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

} // namespace win32layer

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    Window* window = WindowOf(dialog);
    if (!window)
        return FALSE;
    // The dialog is only marked here, not destroyed, so RunModalLoop can still read the result.
    // The flag also covers a call during WM_INITDIALOG, before any loop runs: the loop is then
    // skipped.
    window->dialog.endDialogCalled = true;
    window->dialog.modalResult = result;
    if (window->host)
        window->host->QuitModalLoop();
    return TRUE;
}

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
    // Enter presses the focused push button if it is a direct child of the dialog; from an edit
    // field or a check box it goes to the default button.
    HWND button = (focused && focused->parent == dialog && IsPushButton(*focused)) ? focus : DefaultButton(dialog);
    int id = button ? GetDlgCtrlID(button) : IDOK;
    // With no button at all, IDOK is still sent, with a null handle. A disabled button sends
    // nothing, yet the key counts as handled.
    if (!button || IsWindowEnabled(button))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    const Window* window = WindowOf(dialog);
    // A zero base unit means there is no scale to convert with, so the rectangle is left
    // untouched.
    if (!window || !rect || window->dialog.baseUnitX == 0)
        return FALSE;
    // MulDiv rounds to the nearest pixel: with a horizontal base unit of 6, 50 units give 75
    // pixels and 5 units (7.5) give 8.
    rect->left = MulDiv(rect->left, window->dialog.baseUnitX, 4);
    rect->right = MulDiv(rect->right, window->dialog.baseUnitX, 4);
    rect->top = MulDiv(rect->top, window->dialog.baseUnitY, 8);
    rect->bottom = MulDiv(rect->bottom, window->dialog.baseUnitY, 8);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

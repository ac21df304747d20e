/*
 * Turns a template into a live dialog and runs it modally. The frame and each control are scaled
 * by MapDialogRect, and WM_INITDIALOG goes out once all controls exist. That handler may end or
 * even destroy the dialog, so the window is looked up again before it is shown, and RunModalLoop
 * checks for an earlier EndDialog.
 */
#include "core/dialog_builder.h"

#include "core/window.h"

namespace win32layer {

HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam)
{
    const HostDialog made = Driver().CreateDialogWindow(tmpl, owner);
    HWND dialog = made.hwnd;
    if (!dialog)
        return nullptr;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(made.font), FALSE);
    SetWindowTextA(dialog, tmpl.caption.c_str());

    // The frame is in the owner's client coordinates (a child dialog's, its parent's).
    const bool child = tmpl.style & WS_CHILD;
    // Edges are scaled, not sizes, so a width is the difference of two rounded edges: with base
    // unit 6, x 5 and cx 5 give 8 to 15, 7 pixels.
    RECT frame{tmpl.x, tmpl.y, tmpl.x + tmpl.cx, tmpl.y + tmpl.cy};
    MapDialogRect(dialog, &frame);
    POINT origin{frame.left, frame.top};
    if (owner && !child)
        ClientToScreen(owner, &origin);
    if (HostWindow* host = WindowOf(dialog)->host.get()) {
        host->Move(origin);
        host->SizeClientArea({frame.right - frame.left, frame.bottom - frame.top},
                             child || (tmpl.style & WS_THICKFRAME));
    }

    HWND firstTabStop = nullptr;
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT pixels{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &pixels);
        // A class name starting with a brace is a class id and needs the factory; without one the
        // whole dialog is given up.
        HWND control = item.windowClass.starts_with("{") ? (factory ? factory(dialog, item, pixels) : nullptr)
                                                         : Driver().CreateBuiltinControl(dialog, item, pixels);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(made.font), FALSE);
        if (HostWindow* host = WindowOf(control)->host.get()) {
            if (!(item.style & WS_VISIBLE))
                host->Show(SW_HIDE);
            if (item.style & WS_DISABLED)
                host->SetEnabled(false);
        }
        if (!firstTabStop && (item.style & WS_TABSTOP) && (item.style & WS_VISIBLE))
            firstTabStop = control;
    }

    LRESULT focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    const Window* window = WindowOf(dialog);
    if (!window)
        return nullptr;
    if (tmpl.style & WS_VISIBLE && !window->dialog.endDialogCalled)
        ShowWindow(dialog, SW_SHOW);
    // A zero answer means the handler chose the focus itself; it may also have destroyed the
    // control.
    if (focus && firstTabStop && IsLive(firstTabStop))
        SetFocus(firstTabStop);
    return dialog;
}

INT_PTR RunModalLoop(HWND dialog)
{
    const Window* window = WindowOf(dialog);
    if (!window)
        return -1;
    // Entering the loop after EndDialog would wait for a quit that has already been given.
    if (!window->dialog.endDialogCalled) {
        // A modal dialog shows whether or not its template says WS_VISIBLE.
        if (!IsWindowVisible(dialog))
            ShowWindow(dialog, SW_SHOW);
        Driver().RunModalLoop(dialog);
    }
    // The dialog can be destroyed while the loop runs, so the old pointer must not be used; -1
    // then stands for no result.
    window = WindowOf(dialog);
    return window ? window->dialog.modalResult : -1;
}

} // namespace win32layer

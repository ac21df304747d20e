// The dialog manager's building of a dialog from its template: the window, then its
// controls in order, in dialog units of the dialog font, then WM_INITDIALOG; and the
// modal loop a dialog runs in. What needs the window system (the widgets, the font's
// metrics, the event loop) is asked of the host. Plain C++; platform code only.
#pragma once

#include "win32/dlgtemplate.h"

#include <functional>

namespace win32layer {

// Controls of classes the layer does not know (ActiveX class ids) come from the
// factory; if it makes none, the dialog is not created.
using DialogItemFactory = std::function<HWND(HWND dialog, const DialogItemTemplate& item, const RECT& pixels)>;
HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam);
// Runs the nested loop of a modal dialog until EndDialog; returns its result.
INT_PTR RunModalLoop(HWND dialog);

} // namespace win32layer

// What the platform's pieces above the host (the framework's dialogs, tooltips and
// control container) ask of the Qt host, with no Qt header: a hosted control's widget
// passes through as a pointer only. Platform code only.
#pragma once

#include "core/window.h"
#include "win32/dlgtemplate.h"

#include <functional>

class QWidget;

namespace win32host {

// The window's widget; nullptr for a null, stale or foreign handle.
QWidget* WidgetOf(HWND hwnd);

// Builds a dialog from its template: the window, then its controls in order. Controls of
// classes the layer does not know (ActiveX class ids) come from the factory; if it
// makes none, the dialog is not created.
using DialogItemFactory = std::function<HWND(HWND dialog, const DialogItemTemplate& item, const RECT& pixels)>;
HWND CreateDialogFromTemplate(const DialogTemplate& tmpl, HWND owner, const DialogItemFactory& factory,
                              LPARAM initParam);
// Runs the nested loop of a modal dialog until EndDialog; returns its result.
INT_PTR RunModalLoop(HWND dialog);

// The window of a hosted control, around the widget the control made (and owns), as a
// child of parent at the pixels given.
HWND CreateControlWindow(QWidget* widget, HWND parent, int id, DWORD style, DWORD exStyle, const RECT& pixels);

// Creates a tooltip window (the tooltips_class32 class) owned by the window.
HWND CreateToolTipWindow(HWND owner, DWORD style);

} // namespace win32host

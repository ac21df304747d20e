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

// The window of a hosted control, around the widget the control made (and owns), as a
// child of parent at the pixels given.
HWND CreateControlWindow(QWidget* widget, HWND parent, int id, DWORD style, DWORD exStyle, const RECT& pixels);

// Creates a tooltip window (the tooltips_class32 class) owned by the window.
HWND CreateToolTipWindow(HWND owner, DWORD style);

} // namespace win32host

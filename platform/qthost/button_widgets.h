// The widgets of the BUTTON class. Qt's own buttons draw the face; these draw what a
// dialog template asks for beyond it, as the original platform does: a group box's
// caption on its frame's top line, and the thin sunken edge of WS_EX_STATICEDGE.
#pragma once

#include "win32/windows.h"

class QWidget;

namespace win32layer {

// A push button, check box or group box (by the BS_ type in the style), with the edge
// that the extended style gives it.
QWidget* CreateButtonWidget(DWORD style, DWORD exStyle, QWidget* parent);

} // namespace win32layer

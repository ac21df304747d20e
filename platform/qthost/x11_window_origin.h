// Where a top-level window really is on an X screen. Qt keeps a window's position from
// what the window manager tells it after a move (a ConfigureNotify in root coordinates,
// as ICCCM asks); a manager that says nothing (weston's, for XWayland) leaves Qt with
// the place the window was made at, and every point Qt maps between the screen and the
// window, a drop's included, off by the difference. Uses xcb, on Qt's own connection.
#pragma once

class QWidget;

namespace win32layer {

// Asks the X server where the window is and, if Qt thinks otherwise, tells Qt as the
// window manager should have. Nothing off X, or for a window Qt has placed right.
void RefreshX11WindowOrigin(QWidget* window);

} // namespace win32layer

// Posts a message as the shell posts a drop: into the application's queue, where it is
// taken by the rule every queued message is, with the pointer where it is now as the
// position GetMessagePos reports for it.
#pragma once

#include "core/host_driver.h"
#include "core/window.h"

inline void PostToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    win32layer::Post({hwnd, message, wParam, lParam, 0, win32layer::Driver().CursorPos()});
}

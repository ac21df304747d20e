// Stands in for shell32's dropped-files handles: a drop onto a window that accepts
// files arrives as WM_DROPFILES carrying one of these.
#pragma once

#include "win32/wintypes.h"

// With index 0xFFFFFFFF: the number of files. With a null buffer: the length of the
// name, without the terminating zero. Otherwise copies at most size - 1 bytes and a zero.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
void DragFinish(HDROP drop);

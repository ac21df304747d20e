// Stands in for shell32's ShellExecuteA: a file or an address opened by the desktop's
// default handler for it. Plain C++ declarations; the host behind them, on GIO, is in
// shellexecute.cpp.
#pragma once

#include "win32/wintypes.h"

// The shell's failure codes that opening gives; anything above 32 is success.
enum : int { SE_ERR_FNF = 2, SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8, SE_ERR_NOASSOC = 31 };

// Only the "open" verb (or none) is known. The result is a number in a handle, as on
// the original platform: above 32 on success, otherwise one of the codes above or
// ERROR_BAD_FORMAT (a handler that is not a program).
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd);

// Stands in for shell32's ShellExecuteA: a file or an address opened by the desktop's
// default handler for it. Plain C++ declarations; the host behind them, on GIO, is in
// shellexecute.cpp.
#pragma once

#include "win32/wintypes.h"

// The shell's failure codes; anything above 32 is success.
enum : int {
    SE_ERR_FNF = 2,
    SE_ERR_PNF = 3,
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_OOM = 8,
    SE_ERR_SHARE = 26,
    SE_ERR_ASSOCINCOMPLETE = 27,
    SE_ERR_DDETIMEOUT = 28,
    SE_ERR_DDEFAIL = 29,
    SE_ERR_DDEBUSY = 30,
    SE_ERR_NOASSOC = 31,
    SE_ERR_DLLNOTFOUND = 32,
};

// Only the "open" verb (or none) is known. The result is a number in a handle, as on
// the original platform: above 32 on success, otherwise one of the codes above (or 0
// when out of resources).
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCmd);

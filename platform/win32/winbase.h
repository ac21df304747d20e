// Stands in for the kernel32 subset that the program uses: the system folder's name,
// modules loaded by name (only the layer's built-in modules exist, see
// builtin_modules.cpp) and starting a program from a command line. Plain C++
// declarations; they are kept in core/builtin_modules.cpp and services/winexec.cpp.
#pragma once

#include "win32/winerror.h"
#include "win32/wintypes.h"

// Copies the system folder's name (the layer's own, in the original form) and returns
// its length; if the buffer is too small, returns the size needed and copies nothing.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// A built-in module by its full name (the system folder's name, a backslash and the
// file name); null for any other name.
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);

// Starts the program that the command line names, with the original platform's rules
// for splitting it into arguments, directly (never through a shell). Above 31 on
// success; otherwise 0 (out of resources), ERROR_FILE_NOT_FOUND or ERROR_BAD_FORMAT.
UINT WinExec(LPCSTR cmdLine, UINT showCmd);

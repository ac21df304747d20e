// Stands in for the system error codes that the registry and WinExec return.
#pragma once

#include "win32/wintypes.h"

enum : LONG {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_INVALID_HANDLE = 6,
    ERROR_BAD_FORMAT = 11,
    ERROR_MORE_DATA = 234,
};

// The Win32 subset, in one include, as the program's code expects it.
#pragma once

#include "win32/resources.h"
#include "win32/wingdi.h"
#include "win32/wintypes.h"
#include "win32/winuser.h"

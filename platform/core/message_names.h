// The names of the messages, for traces: a test's record reads "WM_DROPFILES -> 2001".
#pragma once

#include "win32/wintypes.h"

#include <string>

std::string MessageName(UINT msg);

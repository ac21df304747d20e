// What MessageBeep is heard by besides the desktop's bell: a spy a test sets. Platform
// code and tests only.
#pragma once

#include "win32/wintypes.h"

#include <functional>

namespace win32layer {

// A beep spy for tests: hears every MessageBeep, with its type.
using BeepSpy = std::function<void(UINT)>;
void SetBeepSpy(BeepSpy spy);

} // namespace win32layer

// Stands in for user32's MessageBeep: the desktop's bell (HostDriver::Beep), heard by a
// test's spy when one is set.
#include "core/beep.h"

#include "core/host_driver.h"
#include "win32/winuser.h"

namespace {
win32layer::BeepSpy& Spy()
{
    static win32layer::BeepSpy spy;
    return spy;
}
} // namespace

namespace win32layer {
void SetBeepSpy(BeepSpy spy) { Spy() = std::move(spy); }
} // namespace win32layer

BOOL MessageBeep(UINT type)
{
    if (Spy())
        Spy()(type);
    win32layer::Driver().Beep();
    return TRUE;
}

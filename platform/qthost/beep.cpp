// Stands in for user32's MessageBeep: the desktop's bell (QApplication::beep), heard
// by a test's spy when one is set.
#include "qthost/host.h"

#include <QApplication>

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
    QApplication::beep();
    return TRUE;
}

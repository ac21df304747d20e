// Stands in for user32's MessageBoxA: a modal box over the owner's top-level window,
// which is disabled while the box is up, as on the original platform. The box itself
// is the host's (HostDriver::MakeMessageBox).
#include "core/window.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // The user has closed the window while a call waited: the close goes first, and
    // what the given-up call would report is not put in its way.
    if (win32layer::Driver().CloseWaiting())
        return IDOK;
    HWND top = win32layer::TopLevelOf(owner);
    const std::unique_ptr<win32layer::HostMessageBox> box =
        win32layer::Driver().MakeMessageBox(top, text ? text : "", caption ? caption : "", type);
    bool reenable = top && IsWindowEnabled(top);
    if (reenable)
        EnableWindow(top, FALSE);
    if (box)
        box->Run();
    if (reenable && win32layer::IsLive(top))
        EnableWindow(top, TRUE);
    return IDOK;
}

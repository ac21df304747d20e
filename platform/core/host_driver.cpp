// The host the core was given, and the one it has without: nothing to show, no event
// loop, so posted work runs at once.
#include "core/host_driver.h"

#include "win32/winuser.h"

namespace {

using win32host::HostDialog;

class NoHost final : public win32host::HostDriver {
public:
    POINT CursorPos() override { return {}; }
    HWND FocusWindow() override { return nullptr; }
    SIZE ScreenSize() override { return {}; }
    void PostToQueue(std::function<void()> work) override { work(); }
    void DeliveriesEnded() override {}
    LRESULT DefaultProcessing(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    std::optional<UINT_PTR> ShowPopupMenu(HWND, const std::vector<win32host::PopupMenuEntry>&, POINT,
                                          const std::optional<win32host::PopupMenuLook>&) override
    {
        return std::nullopt;
    }
    HostDialog CreateDialogWindow(const DialogTemplate&, HWND) override { return {}; }
    HWND CreateBuiltinControl(HWND, const DialogItemTemplate&, const RECT&) override { return nullptr; }
    void RunModalLoop(HWND) override {}
};

win32host::HostDriver*& Installed()
{
    static win32host::HostDriver* driver = nullptr;
    return driver;
}

} // namespace

namespace win32host {

void InstallHostDriver(HostDriver* driver) { Installed() = driver; }

HostDriver& Driver()
{
    static NoHost none;
    return Installed() ? *Installed() : none;
}

} // namespace win32host

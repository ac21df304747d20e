// The host the core was given, and the one it has without: nothing to show, no event
// loop, so posted work runs at once and a wait looks once.
#include "core/host_driver.h"

#include "win32/winuser.h"

namespace {

using win32layer::HostDialog;

// Answers with empty values, so callers need no test for a missing host, but they must still
// handle null windows and boxes.
class NoHost final : public win32layer::HostDriver {
public:
    POINT CursorPos() override { return {}; }
    HWND FocusWindow() override { return nullptr; }
    SIZE ScreenSize() override { return {}; }
    // The work has finished before this returns, so a caller sees its effects at once, and work
    // that posts more work nests.
    void PostToQueue(std::function<void()> work) override { work(); }
    void DeliveriesEnded() override {}
    LRESULT DefaultProcessing(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    std::optional<UINT_PTR> ShowPopupMenu(HWND, const std::vector<win32layer::PopupMenuEntry>&, POINT,
                                          const std::optional<win32layer::PopupMenuLook>&) override
    {
        // Reads as a menu the user dismissed, not as a chosen id of 0.
        return std::nullopt;
    }
    HostDialog CreateDialogWindow(const DialogTemplate&, HWND) override { return {}; }
    HWND CreateBuiltinControl(HWND, const DialogItemTemplate&, const RECT&) override { return nullptr; }
    void RunModalLoop(HWND) override {}
    HWND CreateControlWindow(win32layer::View*, HWND, int, DWORD, DWORD, const RECT&) override { return nullptr; }
    win32layer::View* ViewOf(HWND) override { return nullptr; }
    HWND CreateToolTipWindow(HWND, DWORD) override { return nullptr; }
    void ShowMessageBoxUnwaited(HWND, const std::string&, const std::string&, UINT) override {}
    std::unique_ptr<win32layer::HostMessageBox> MakeMessageBox(HWND, const std::string&, const std::string&,
                                                               UINT) override
    {
        return nullptr;
    }
    void ShowCursorUnderPointer(const win32layer::Icon&) override {}
    void Beep() override {}
    // The deadline is ignored: done() is called once and its answer returned, so a condition not
    // yet met fails without waiting.
    bool WaitWithMessagesHeld(const std::function<bool()>& done, std::chrono::steady_clock::time_point) override
    {
        return done();
    }
    bool CloseWaiting() override { return false; }
    void DeliverInTurn(std::function<void()> work) override { work(); }
    int RunEventLoop() override { return 0; }
    void SetApplicationName(const std::string&) override {}
};

// Hands out a reference to the one stored pointer, so that InstallHostDriver can assign it and
// Driver can read it.
win32layer::HostDriver*& Installed()
{
    static win32layer::HostDriver* driver = nullptr;
    return driver;
}

win32layer::HostStarter& Starter()
{
    static win32layer::HostStarter starter = nullptr;
    return starter;
}

} // namespace

namespace win32layer {

void InstallHostStarter(HostStarter starter) { Starter() = starter; }

// A null session means that no starter is registered or that the starter itself returned none.
std::unique_ptr<HostSession> StartHost(const char* argv0, const std::string& program)
{
    return Starter() ? Starter()(argv0, program) : nullptr;
}

// Only the pointer is kept and nothing here deletes it, so the driver must outlive its use through
// Driver().
void InstallHostDriver(HostDriver* driver) { Installed() = driver; }

// The choice is made anew on each call: a driver installed later takes over from the next call,
// and installing nullptr brings the empty host back. A reference kept from before does not follow
// the change.
HostDriver& Driver()
{
    static NoHost none;
    return Installed() ? *Installed() : none;
}

} // namespace win32layer

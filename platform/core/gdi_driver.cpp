// The drawing the core was given, and the one it has without a host: nothing to paint
// on, no fonts, and black for every colour.
#include "core/gdi_driver.h"

namespace {

class NoGdi final : public win32layer::GdiDriver {
public:
    std::unique_ptr<win32layer::HostCanvas> OpenCanvas(HWND, bool) override { return nullptr; }
    std::unique_ptr<win32layer::HostFont> MakeFont(const LOGFONTA&) override { return nullptr; }
    std::unique_ptr<win32layer::HostFont> DesktopFont(int) override { return nullptr; }
    COLORREF SysColor(int) override { return 0; }
};

win32layer::GdiDriver*& Installed()
{
    static win32layer::GdiDriver* driver = nullptr;
    return driver;
}

} // namespace

namespace win32layer {

void InstallGdiDriver(GdiDriver* driver) { Installed() = driver; }

GdiDriver& Gdi()
{
    static NoGdi none;
    return Installed() ? *Installed() : none;
}

} // namespace win32layer

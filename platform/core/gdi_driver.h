// Where the core's GDI ends and the host's drawing begins. The core keeps the handles of
// device contexts, fonts and brushes and what the Win32 calls say of them (gdi.cpp,
// gdiobjects.cpp); what only the window system can do (paint on a window, measure text,
// make a font, know the desktop's colours) it asks of the host through these
// interfaces, as it asks for windows through host_driver.h. Platform code only.
#pragma once

#include "core/icon_image.h"
#include "win32/wingdi.h"

#include <memory>
#include <string_view>

namespace win32layer {

// The host's half of a font, which the font's handle owns.
class HostFont {
public:
    virtual ~HostFont() = default;
    // The font as GetObjectA describes it.
    virtual LOGFONTA Description() const = 0;
};

// The host's half of a device context: what is drawn on, which the context owns.
class HostCanvas {
public:
    virtual ~HostCanvas() = default;
    virtual void Fill(const RECT& rect, COLORREF color) = 0;
    // The image stretched to the rectangle.
    virtual void DrawImage(const RECT& rect, const IconImage& image) = 0;
    virtual void SelectFont(const HostFont& font) = 0;
    // The extent of the text (UTF-8) as one line in the font; with none, in the font of
    // the window the canvas paints.
    virtual SIZE TextExtent(const HostFont* font, std::string_view text) const = 0;
};

class GdiDriver {
public:
    // A canvas on the window: inside the host's paint event it paints the window;
    // outside it shows nothing, as on the original platform outside the update region.
    // nullptr when there is nothing to paint on.
    virtual std::unique_ptr<HostCanvas> OpenCanvas(HWND hwnd, bool inPaintEvent) = 0;
    // nullptr when the host makes no fonts.
    virtual std::unique_ptr<HostFont> MakeFont(const LOGFONTA& logFont) = 0;
    // The desktop's general font at a size in pixels, for the stock fonts.
    virtual std::unique_ptr<HostFont> DesktopFont(int pixelSize) = 0;
    // The colour of a COLOR_ index as the desktop paints it.
    virtual COLORREF SysColor(int index) = 0;

protected:
    ~GdiDriver() = default;
};

// The host installs its drawing as it starts, with its HostDriver.
void InstallGdiDriver(GdiDriver* driver);
// Without a host, nothing to paint on and no fonts.
GdiDriver& Gdi();

} // namespace win32layer

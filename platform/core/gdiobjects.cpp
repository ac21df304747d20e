// Stands in for gdi32's object calls: fonts made from a LOGFONTA, the stock objects,
// selecting a font into a device context and deleting what was made. The handle table
// tells a font from a handle of another kind; the font itself is the host's
// (gdi_driver.h), the desktop's general font for the stock fonts.
#include "core/gdi_objects.h"

#include <cstring>

using namespace win32layer;

namespace {

HFONT AddFont(std::unique_ptr<HostFont> host, bool deletable)
{
    return host ? AddHandle(std::make_unique<Font>(Font{std::move(host), deletable})) : nullptr;
}

// The desktop's general font at the size the original platform's stock font has.
HFONT StockFont(int pixelSize) { return AddFont(Gdi().DesktopFont(pixelSize), /*deletable=*/false); }

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    return logFont ? AddFont(Gdi().MakeFont(*logFont), /*deletable=*/true) : nullptr;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    const Font* found = Lookup<Font>(object);
    if (!found)
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONTA));
    if (size < static_cast<int>(sizeof(LOGFONTA)))
        return 0;
    const LOGFONTA logFont = found->host->Description();
    std::memcpy(buffer, &logFont, sizeof logFont);
    return static_cast<int>(sizeof logFont);
}

BOOL DeleteObject(HGDIOBJ object)
{
    const Font* font = Lookup<Font>(object);
    if (!font || !font->deletable)
        return FALSE;
    RemoveHandle<Font>(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    switch (index) {
    case NULL_BRUSH: {
        static HBRUSH nullBrush = AddHandle(std::make_unique<Brush>(Brush{0, true}));
        return nullBrush;
    }
    case DEFAULT_GUI_FONT: {
        static HFONT guiFont = StockFont(11); // 8 points
        return guiFont;
    }
    case ANSI_VAR_FONT: {
        static HFONT varFont = StockFont(13); // 10 points
        return varFont;
    }
    default:
        return nullptr;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* context = Lookup<DeviceContext>(dc);
    const Font* font = Lookup<Font>(object);
    if (!context || !font)
        return nullptr;
    HFONT old = context->font;
    context->font = static_cast<HFONT>(object);
    context->canvas->SelectFont(*font->host);
    return old;
}

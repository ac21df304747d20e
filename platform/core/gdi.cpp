// Stands in for gdi32's device contexts and user32's painting calls: a device context
// for painting or for a window at any time, fills, icons, text attributes and extents,
// and the system colours and their brushes. The handles and what the calls return are
// the core's; the drawing and the desktop's colours are the host's (gdi_driver.h).
#include "core/gdi_objects.h"
#include "core/icon.h"
#include "core/window.h"

#include <map>
#include <string_view>

using namespace win32layer;

namespace {

// The device context of the paint event in progress, or one that shows nothing.
HDC OpenDC(HWND hwnd, const Window& window)
{
    std::unique_ptr<HostCanvas> canvas = Gdi().OpenCanvas(hwnd, InHostEvent(hwnd, WM_PAINT));
    if (!canvas)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->hwnd = hwnd;
    dc->canvas = std::move(canvas);
    dc->font = window.font;
    return AddHandle(std::move(dc));
}

void CloseDC(HDC dc) { RemoveHandle<DeviceContext>(dc); }

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    const Window* window = WindowOf(hwnd);
    if (!window || !paint)
        return nullptr;
    HDC dc = OpenDC(hwnd, *window);
    paint->hdc = dc;
    paint->fErase = TRUE;
    GetClientRect(hwnd, &paint->rcPaint);
    if (!dc)
        return nullptr;
    // The background is erased as painting begins.
    paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint)
        CloseDC(paint->hdc);
    return TRUE;
}

COLORREF GetSysColor(int index) { return Gdi().SysColor(index); }

// The system colours' brushes live as long as the program and follow the desktop's colours.
HBRUSH GetSysColorBrush(int index)
{
    static std::map<int, HBRUSH> brushes;
    HBRUSH& brush = brushes[index];
    if (!brush)
        brush = AddHandle(std::make_unique<Brush>());
    Lookup<Brush>(brush)->color = GetSysColor(index);
    return brush;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    const Brush* fill = Lookup<Brush>(brush);
    if (!context || !rect || !fill || fill->null)
        return 0;
    context->canvas->Fill(*rect, fill->color);
    return 1;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    const Icon* image = Lookup<Icon>(icon);
    if (!context || !image)
        return FALSE;
    // Drawn at the system icon size, whatever the image's own size.
    context->canvas->DrawImage(RECT{x, y, x + GetSystemMetrics(SM_CXICON), y + GetSystemMetrics(SM_CYICON)},
                               image->image);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    const Window* window = WindowOf(hwnd);
    return window ? OpenDC(hwnd, *window) : nullptr;
}

int ReleaseDC(HWND, HDC dc)
{
    if (!Lookup<DeviceContext>(dc))
        return 0;
    CloseDC(dc);
    return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    DeviceContext* context = Lookup<DeviceContext>(dc);
    if (!context)
        return 0xFFFFFFFF; // CLR_INVALID
    COLORREF old = context->textColor;
    context->textColor = color;
    return old;
}

int SetBkMode(HDC dc, int mode)
{
    DeviceContext* context = Lookup<DeviceContext>(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = context->bkMode;
    context->bkMode = mode;
    return old;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    if (!context || !size || length < 0 || (!text && length > 0))
        return FALSE;
    const Font* selected = Lookup<Font>(context->font);
    *size = context->canvas->TextExtent(selected ? selected->host.get() : nullptr,
                                        std::string_view(text ? text : "", static_cast<size_t>(length)));
    return TRUE;
}

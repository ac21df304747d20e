// Device contexts for painting, on QPainter; system colours and brushes from the
// application palette, so that what the layer paints matches what Qt paints; text
// attributes and extents (QFontMetrics) of a device context.
#include "qthost/host.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

using namespace win32layer;

namespace {

// The device context of the paint event in progress, or one that shows nothing.
HDC CreatePaintDC(HWND hwnd, const Window& window)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->hwnd = hwnd;
    dc->font = window.font;
    if (InHostEvent(hwnd, WM_PAINT)) {
        dc->painter = std::make_unique<QPainter>(WidgetOf(hwnd));
    } else {
        // Nothing reads what is drawn here (text is measured from the font alone), so
        // one pixel serves whatever the window's size.
        dc->scratch = QImage(1, 1, QImage::Format_RGB32);
        dc->painter = std::make_unique<QPainter>(&dc->scratch);
    }
    return AddHandle(std::move(dc));
}

void ReleasePaintDC(HDC dc) { RemoveHandle<DeviceContext>(dc); }

} // namespace

QColor win32layer::ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    const Window* window = WindowOf(hwnd);
    if (!window || !paint)
        return nullptr;
    HDC dc = CreatePaintDC(hwnd, *window);
    paint->hdc = dc;
    paint->fErase = TRUE;
    GetClientRect(hwnd, &paint->rcPaint);
    // The background is erased as painting begins.
    paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint)
        ReleasePaintDC(paint->hdc);
    return TRUE;
}

COLORREF GetSysColor(int index)
{
    QPalette palette = QApplication::palette();
    QColor color;
    switch (index) {
    case COLOR_BTNFACE:
        color = palette.color(QPalette::Window);
        break;
    case COLOR_BTNTEXT:
        color = palette.color(QPalette::ButtonText);
        break;
    case COLOR_WINDOW:
        color = palette.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
        color = palette.color(QPalette::WindowText);
        break;
    default:
        color = palette.color(QPalette::Window);
        break;
    }
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

// The system colours' brushes live as long as the program and follow the palette.
HBRUSH GetSysColorBrush(int index)
{
    static std::map<int, HBRUSH> brushes;
    HBRUSH& brush = brushes[index];
    if (!brush)
        brush = AddHandle(std::make_unique<Brush>());
    Lookup<Brush>(brush)->color = ColorOf(GetSysColor(index));
    return brush;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    const Brush* fill = Lookup<Brush>(brush);
    if (!context || !rect || !fill || fill->null)
        return 0;
    context->painter->fillRect(QRectOf(*rect), fill->color);
    return 1;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    const Icon* image = Lookup<Icon>(icon);
    if (!context || !image)
        return FALSE;
    // Drawn at the system icon size, whatever the image's own size.
    context->painter->drawImage(QRect(x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)), image->image);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    const Window* window = WindowOf(hwnd);
    return window ? CreatePaintDC(hwnd, *window) : nullptr;
}

int ReleaseDC(HWND, HDC dc)
{
    if (!Lookup<DeviceContext>(dc))
        return 0;
    ReleasePaintDC(dc);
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
    QWidget* widget = WidgetOf(context->hwnd);
    QFont font = selected ? selected->font : widget ? widget->font() : QApplication::font();
    QFontMetrics metrics(font);
    QString line = QString::fromUtf8(text, length);
    *size = {metrics.horizontalAdvance(line), metrics.height()};
    return TRUE;
}

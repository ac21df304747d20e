// Device contexts for painting, on QPainter; system colours and brushes from the
// application palette, so that what the layer paints matches what Qt paints; text
// attributes and extents (QFontMetrics) of a device context.
#include "win32/host.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

using namespace win32host;

namespace {

// The device context of the paint event in progress, or one that shows nothing.
HDC CreatePaintDC(HWND hwnd)
{
    auto* dc = new HDC__;
    dc->hwnd = hwnd;
    dc->font = hwnd->font;
    if (InPaintEvent(hwnd)) {
        dc->painter = new QPainter(hwnd->widget);
    } else {
        // Nothing reads what is drawn here (text is measured from the font alone), so
        // one pixel serves whatever the window's size.
        dc->scratch = QImage(1, 1, QImage::Format_RGB32);
        dc->painter = new QPainter(&dc->scratch);
    }
    return dc;
}

void ReleasePaintDC(HDC dc)
{
    if (!dc)
        return;
    delete dc->painter;
    delete dc;
}

} // namespace

QColor win32host::ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!IsLive(hwnd) || !hwnd->widget || !paint)
        return nullptr;
    HDC dc = CreatePaintDC(hwnd);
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

HBRUSH GetSysColorBrush(int index)
{
    static std::map<int, HBRUSH__> brushes;
    HBRUSH__& brush = brushes[index];
    brush.color = ColorOf(GetSysColor(index));
    return &brush;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !dc->painter || !rect || !brush || brush->null)
        return 0;
    dc->painter->fillRect(QRectOf(*rect), brush->color);
    return 1;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (!dc || !dc->painter || !icon)
        return FALSE;
    // Drawn at the system icon size, whatever the image's own size.
    dc->painter->drawImage(QRect(x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)), icon->image);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!IsLive(hwnd) || !hwnd->widget)
        return nullptr;
    return CreatePaintDC(hwnd);
}

int ReleaseDC(HWND, HDC dc)
{
    if (!dc)
        return 0;
    ReleasePaintDC(dc);
    return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return 0xFFFFFFFF; // CLR_INVALID
    COLORREF old = dc->textColor;
    dc->textColor = color;
    return old;
}

int SetBkMode(HDC dc, int mode)
{
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size)
{
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    QFont font = dc->font ? dc->font->font
                          : (IsLive(dc->hwnd) && dc->hwnd->widget ? dc->hwnd->widget->font() : QApplication::font());
    QFontMetrics metrics(font);
    QString line = QString::fromUtf8(text, length);
    *size = {metrics.horizontalAdvance(line), metrics.height()};
    return TRUE;
}

// The GDI's Qt half (core/gdi_driver.h): device contexts' canvases on QPainter, text
// extents from QFontMetrics, and the system colours from the application palette, so
// that what the layer paints matches what Qt paints.
#include "qthost/host.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

#include <utility>

using namespace win32layer;

namespace {

// A QPainter on the window being painted, or on a scratch image when painting is asked
// for outside a paint event.
class QtCanvas final : public HostCanvas {
public:
    QtCanvas(HWND hwnd, bool inPaintEvent)
        : m_hwnd(hwnd)
    {
        if (inPaintEvent) {
            m_painter = std::make_unique<QPainter>(WidgetOf(hwnd));
        } else {
            // Nothing reads what is drawn here (text is measured from the font alone), so
            // one pixel serves whatever the window's size.
            m_scratch = QImage(1, 1, QImage::Format_RGB32);
            m_painter = std::make_unique<QPainter>(&m_scratch);
        }
    }

    void Fill(const RECT& rect, COLORREF color) override { m_painter->fillRect(QRectOf(rect), ColorOf(color)); }

    void DrawImage(const RECT& rect, const IconImage& image) override
    {
        m_painter->drawImage(QRectOf(rect), QImageOf(image));
    }

    void SelectFont(const HostFont& font) override { m_painter->setFont(static_cast<const QtFont&>(font).font); }

    SIZE TextExtent(const HostFont* font, std::string_view text) const override
    {
        QWidget* widget = WidgetOf(m_hwnd);
        QFontMetrics metrics(font     ? static_cast<const QtFont*>(font)->font
                             : widget ? widget->font()
                                      : QApplication::font());
        QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return {metrics.horizontalAdvance(line), metrics.height()};
    }

    QPainter* Painter() const { return m_painter.get(); }

private:
    HWND m_hwnd;
    QImage m_scratch;
    std::unique_ptr<QPainter> m_painter; // after the image, so that it ends first
};

class QtGdi final : public GdiDriver {
public:
    std::unique_ptr<HostCanvas> OpenCanvas(HWND hwnd, bool inPaintEvent) override
    {
        return std::make_unique<QtCanvas>(hwnd, inPaintEvent);
    }

    std::unique_ptr<HostFont> MakeFont(const LOGFONTA& logFont) override { return MakeQtFont(logFont); }

    std::unique_ptr<HostFont> DesktopFont(int pixelSize) override { return DesktopQtFont(pixelSize); }

    COLORREF SysColor(int index) override
    {
        // The palette's role that paints each system colour; any other is the window's.
        constexpr std::pair<int, QPalette::ColorRole> kRoles[] = {{COLOR_BTNFACE, QPalette::Window},
                                                                  {COLOR_BTNTEXT, QPalette::ButtonText},
                                                                  {COLOR_WINDOW, QPalette::Base},
                                                                  {COLOR_WINDOWTEXT, QPalette::WindowText}};
        QPalette::ColorRole role = QPalette::Window;
        for (const auto& [color, paintedBy] : kRoles)
            if (color == index)
                role = paintedBy;
        const QColor color = QApplication::palette().color(role);
        return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
    }
};

} // namespace

namespace win32layer {

void InstallQtGdi()
{
    static QtGdi gdi;
    InstallGdiDriver(&gdi);
}

QPainter* PainterOf(HDC dc)
{
    const DeviceContext* context = Lookup<DeviceContext>(dc);
    return context ? static_cast<QtCanvas*>(context->canvas.get())->Painter() : nullptr;
}

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

} // namespace win32layer

// The Qt host's halves of the core's objects, for platform code only: the Qt half of a
// window, a font's QFont and a device context's QPainter, and the calls that make
// windows from widgets. Each object is found from its handle through the core's handle
// table. App code never includes this file.
#pragma once

#include "core/gdi_objects.h"
#include "core/icon.h"
#include "core/window.h"
#include "qthost/message_translator.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;

namespace win32layer {

// A font's Qt half.
struct QtFont final : HostFont {
    explicit QtFont(QFont font)
        : font(std::move(font))
    {
    }
    LOGFONTA Description() const override;
    QFont font;
};

// The Qt half of a window: its one QWidget, the translator that makes the widget's
// events its messages, and what only Qt knows of the window. The window owns the widget
// (a hosted control's widget is the control's, which goes with the window too), and a
// window's owned windows and children go before it: so the widget is there for as long
// as the window is.
class QtWindow final : public HostWindow {
public:
    QtWindow(QWidget* widget, bool ownsWidget);
    ~QtWindow() override;

    QWidget* const widget;
    // A top-level window remembers the outer size it was given, so that the client area
    // can follow when the window manager reports its frame later.
    QSize outerSize;
    HFONT ownedFont = nullptr; // a dialog's font, made from its template
    QEventLoop* modalLoop = nullptr;

    bool IsVisible() const override;
    bool IsMinimized() const override;
    void Show(int cmdShow) override;
    void SetEnabled(bool enabled) override;
    void Focus() override;
    void SetTopmost(bool topmost) override;
    void Move(POINT to) override;
    void Resize(SIZE size) override;
    void SizeClientArea(SIZE size, bool userResizable) override;
    RECT WindowRect() const override;
    SIZE ClientSize() const override;
    POINT ToScreen(POINT client) const override;
    POINT FromScreen(POINT screen) const override;
    void Invalidate(const RECT* rect) override;
    int StartTimer(UINT elapse) override;
    void StopTimer(int hostId) override;
    void TitleChanged(const std::string& text) override;
    void FontChanged(HFONT font, bool redraw) override;
    void IconsChanged(const HICON (&icons)[2]) override;
    void QuitModalLoop() override;

    // From here the widget's events are the window's messages.
    void Attach(HWND hwnd) override;
    // Sizes a top-level window's client area so that, with the window manager's frame,
    // it has the outer size it was last given.
    void ApplyOuterSize();
    // Moves a shown top-level window back by as much as its growth from the frame it
    // had (before) to its outer size takes it past the screen's work area.
    void KeepGrowthInWorkArea(const QRect& before);

private:
    bool IsTopLevel() const;

    bool m_ownsWidget;
    HWND m_hwnd = nullptr;
    std::unique_ptr<MessageTranslator> m_translator;
};

// The Qt half of a window; nullptr for a null, stale or foreign handle.
inline QtWindow* QtWindowOf(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window ? static_cast<QtWindow*>(window->host.get()) : nullptr;
}

// Creates the window for a widget and installs the message translator on it.
HWND CreateHostWindow(QWidget* widget, const std::string& className, WNDPROC classProc, HWND parent, int id,
                      DWORD style, DWORD exStyle, bool ownsWidget = true);
HWND FromWidget(const QWidget* widget);
// The window's widget; nullptr for a null, stale or foreign handle.
QWidget* WidgetOf(HWND hwnd);

// The host's part of DefWindowProcA: what needs the widget or Qt's drawing.
LRESULT QtDefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the Qt host the message core's; done once Qt's application object is there.
void InstallQtHost();

// The host's parts of the dialog manager (HostDriver): a dialog's window from its
// template, one built-in control (BUTTON, STATIC) as a child of the dialog, the modal loop.
HostDialog CreateQtDialogWindow(const DialogTemplate& tmpl, HWND owner);
HWND CreateBuiltinControl(HWND dialog, const DialogItemTemplate& item, const RECT& pixels);
void RunQtModalLoop(HWND dialog);
// The window of a hosted control, around the widget the control made (and owns).
HWND CreateControlWindow(QWidget* widget, HWND parent, int id, DWORD style, DWORD exStyle, const RECT& pixels);
// A tooltip window (the tooltips_class32 class) owned by the window.
HWND CreateToolTipWindow(HWND owner, DWORD style);

// The window menu's popup (HostDriver::ShowPopupMenu).
std::optional<UINT_PTR> ShowQtPopupMenu(HWND hwnd, const std::vector<PopupMenuEntry>& entries, POINT screenPoint,
                                        const std::optional<PopupMenuLook>& look);

// The GDI's Qt half (core/gdi_driver.h); installed with the host.
void InstallQtGdi();
// A font's QFont; nullptr for a null, stale or foreign handle.
const QFont* QFontOf(HFONT font);
std::unique_ptr<HostFont> MakeQtFont(const LOGFONTA& logFont);
// The desktop's general font at a size in pixels.
std::unique_ptr<HostFont> DesktopQtFont(int pixelSize);
// The painter of a device context; nullptr for a null, stale or foreign handle.
QPainter* PainterOf(HDC dc);
QImage QImageOf(const IconImage& image);
// The cursor on the window under the pointer (HostDriver::ShowCursorUnderPointer).
void ShowQtCursorUnderPointer(const Icon& cursor);
QColor ColorOf(COLORREF color);
// The pixels a rectangle covers: its right and bottom edges are outside it.
inline QRect QRectOf(const RECT& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

} // namespace win32layer

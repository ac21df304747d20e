// The Qt host's objects behind the Win32 handles, for platform code only: the Qt half of
// a window, the GDI objects, and the calls that make windows from widgets. Each object
// is found from its handle through the core's handle table. App code never includes
// this file.
#pragma once

#include "core/window.h"
#include "qthost/message_translator.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;

namespace win32layer {

struct Font {
    using Handle = HFONT;
    static constexpr HandleKind kKind = HandleKind::Font;
    QFont font;
    // Only fonts the program made with CreateFontIndirectA are its to delete.
    bool deletable = false;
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
    // Moves a top-level window that its outer size takes past the screen's work area
    // back inside it, as far as it fits.
    void KeepInWorkArea();

private:
    bool IsTopLevel() const;

    bool m_ownsWidget;
    HWND m_hwnd = nullptr;
    std::unique_ptr<MessageTranslator> m_translator;
};

struct Icon {
    using Handle = HICON;
    static constexpr HandleKind kKind = HandleKind::Icon;
    QImage image;
    bool isCursor = false;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Shared icons (a module's cursors, LR_SHARED loads) live as long as the program.
    bool shared = false;
};

// A device context: a QPainter on the window being painted, or on a scratch image when
// painting is asked for outside a paint event (it then shows nothing, as on the
// original platform outside the update region).
struct DeviceContext {
    using Handle = HDC;
    static constexpr HandleKind kKind = HandleKind::DeviceContext;
    HWND hwnd = nullptr;
    QImage scratch;
    std::unique_ptr<QPainter> painter; // after the image, so that it ends first
    COLORREF textColor = 0;
    int bkMode = 2; // OPAQUE
    HFONT font = nullptr;
};

struct Brush {
    using Handle = HBRUSH;
    static constexpr HandleKind kKind = HandleKind::Brush;
    QColor color;
    bool null = false;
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

// Makes an icon the program owns until DestroyIcon, or until it ends.
HICON AdoptIcon(Icon icon);
QColor ColorOf(COLORREF color);
// The pixels a rectangle covers: its right and bottom edges are outside it.
inline QRect QRectOf(const RECT& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// A beep spy for tests: hears every MessageBeep, with its type.
using BeepSpy = std::function<void(UINT)>;
void SetBeepSpy(BeepSpy spy);

} // namespace win32layer

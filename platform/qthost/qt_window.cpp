// The Qt half of each window: its widget's geometry, visibility, focus, timers, title,
// font and icons, and the map from widgets back to their windows.
#include "qthost/host.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<const QWidget*, HWND>& WidgetMap()
{
    static std::unordered_map<const QWidget*, HWND> map;
    return map;
}

// What the window manager adds around a top-level window's client area; nothing until
// the window is mapped and the manager has said.
QMargins FrameExtents(const QWidget* widget)
{
    if (!widget->isWindow() || !widget->isVisible())
        return {};
    QRect frame = widget->frameGeometry();
    QRect client = widget->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

namespace win32layer {

QtWindow::QtWindow(QWidget* widget, bool ownsWidget)
    : widget(widget)
    , m_ownsWidget(ownsWidget)
{
}

QtWindow::~QtWindow()
{
    WidgetMap().erase(widget);
    widget->removeEventFilter(m_translator.get());
    if (m_ownsWidget)
        delete widget;
    RemoveHandle<Font>(ownedFont);
}

void QtWindow::Attach(HWND hwnd)
{
    m_hwnd = hwnd;
    m_translator = std::make_unique<MessageTranslator>(hwnd);
    WidgetMap()[widget] = hwnd;
    widget->installEventFilter(m_translator.get());
}

bool QtWindow::IsTopLevel() const
{
    const Window* window = WindowOf(m_hwnd);
    return window && !(window->style & WS_CHILD);
}

bool QtWindow::IsVisible() const { return widget->isVisible(); }

bool QtWindow::IsMinimized() const { return widget->isWindow() && widget->isMinimized(); }

void QtWindow::Show(int cmdShow)
{
    switch (cmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        break;
    default:
        widget->show();
        // Showing a top-level window activates it, as on the original platform.
        if (IsTopLevel())
            widget->activateWindow();
        break;
    }
    if (cmdShow != SW_HIDE && IsTopLevel())
        ApplyOuterSize();
}

void QtWindow::SetEnabled(bool enabled) { widget->setEnabled(enabled); }

void QtWindow::Focus() { widget->setFocus(Qt::OtherFocusReason); }

void QtWindow::SetTopmost(bool topmost)
{
    // Changed on the QWindow: QWidget::setWindowFlags would re-create and hide it.
    if (QWindow* handle = widget->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    else
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void QtWindow::Move(POINT to) { widget->move(to.x, to.y); }

void QtWindow::Resize(SIZE size)
{
    if (IsTopLevel()) {
        outerSize = QSize(size.cx, size.cy);
        ApplyOuterSize();
        KeepInWorkArea();
    } else {
        widget->resize(size.cx, size.cy);
    }
}

void QtWindow::SizeClientArea(SIZE size, bool userResizable)
{
    if (userResizable)
        widget->resize(size.cx, size.cy);
    else
        widget->setFixedSize(size.cx, size.cy);
}

void QtWindow::ApplyOuterSize()
{
    if (!outerSize.isValid())
        return;
    QMargins frame = FrameExtents(widget);
    QSize client(std::max(0, outerSize.width() - frame.left() - frame.right()),
                 std::max(0, outerSize.height() - frame.top() - frame.bottom()));
    if (client == widget->size())
        return;
    const Window* window = WindowOf(m_hwnd);
    if (window && (window->style & WS_THICKFRAME))
        widget->resize(client);
    else
        widget->setFixedSize(client); // a dialog frame: the user cannot resize it
}

void QtWindow::KeepInWorkArea()
{
    // Window managers keep a window where it is when it grows: one that grew past the
    // right or bottom edge of the work area is moved back in, as far as it fits. Only
    // when the program sizes it, so that the user may still move it partly off.
    const QScreen* screen = widget->screen();
    if (!screen || !widget->isVisible())
        return;
    const QRect work = screen->availableGeometry();
    const QPoint at = widget->frameGeometry().topLeft();
    const QPoint inside(std::max(work.left(), std::min(at.x(), work.left() + work.width() - outerSize.width())),
                        std::max(work.top(), std::min(at.y(), work.top() + work.height() - outerSize.height())));
    if (inside != at)
        widget->move(inside);
}

RECT QtWindow::WindowRect() const
{
    QRect r;
    if (widget->isWindow()) {
        r = widget->frameGeometry();
        // Before the window manager has framed the window, its outer size is the one
        // it was given.
        if (outerSize.isValid() && FrameExtents(widget).isNull())
            r.setSize(outerSize);
    } else {
        r = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

SIZE QtWindow::ClientSize() const { return {widget->width(), widget->height()}; }

POINT QtWindow::ToScreen(POINT client) const
{
    QPoint p = widget->mapToGlobal(QPoint(client.x, client.y));
    return {p.x(), p.y()};
}

POINT QtWindow::FromScreen(POINT screen) const
{
    QPoint p = widget->mapFromGlobal(QPoint(screen.x, screen.y));
    return {p.x(), p.y()};
}

void QtWindow::Invalidate(const RECT* rect)
{
    if (rect)
        widget->update(QRectOf(*rect));
    else
        widget->update();
}

int QtWindow::StartTimer(UINT elapse) { return widget->startTimer(static_cast<int>(elapse)); }

void QtWindow::StopTimer(int hostId) { widget->killTimer(hostId); }

void QtWindow::TitleChanged(const std::string& text)
{
    if (widget->isWindow())
        widget->setWindowTitle(QString::fromUtf8(text.c_str()));
}

void QtWindow::FontChanged(HFONT font, bool redraw)
{
    if (const QFont* chosen = QFontOf(font))
        widget->setFont(*chosen);
    if (redraw)
        widget->update();
}

void QtWindow::IconsChanged(const HICON (&icons)[2])
{
    if (!widget->isWindow())
        return;
    QIcon qicon;
    for (HICON handle : icons)
        if (const Icon* icon = Lookup<Icon>(handle))
            qicon.addPixmap(QPixmap::fromImage(QImageOf(icon->image)));
    widget->setWindowIcon(qicon);
}

void QtWindow::QuitModalLoop()
{
    if (modalLoop)
        modalLoop->quit();
}

HWND CreateHostWindow(QWidget* widget, const std::string& className, WNDPROC classProc, HWND parent, int id,
                      DWORD style, DWORD exStyle, bool ownsWidget)
{
    return CreateWindowObject(std::make_unique<QtWindow>(widget, ownsWidget), className, classProc, parent, id, style,
                              exStyle);
}

QWidget* WidgetOf(HWND hwnd)
{
    QtWindow* window = QtWindowOf(hwnd);
    return window ? window->widget : nullptr;
}

HWND FromWidget(const QWidget* widget)
{
    auto it = WidgetMap().find(widget);
    return it == WidgetMap().end() ? nullptr : it->second;
}

} // namespace win32layer

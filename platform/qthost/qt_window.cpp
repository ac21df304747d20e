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
        const QRect before = widget->frameGeometry();
        outerSize = QSize(size.cx, size.cy);
        ApplyOuterSize();
        KeepGrowthInWorkArea(before);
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

void QtWindow::KeepGrowthInWorkArea(const QRect& before)
{
    // Window managers keep a window where it is when it grows. The window stays where
    // the user put it; only as far as its growth takes it past the right or the bottom
    // edge of the work area is it moved back, and no further than the work area's left
    // or top edge: what was outside before stays as far outside.
    const QScreen* screen = widget->screen();
    if (!screen || !widget->isVisible())
        return;
    // Qt has the geometry in logical pixels, each rounded from the screen's own: at a
    // scale other than 1 a window flush with an edge may seem a pixel past it, and a
    // move rounds both coordinates again, which may take a side flush with an edge up to
    // two of the screen's pixels past it. A pixel past is taken as inside, and a window
    // that moves ends a pixel short of an edge it would end at.
    const int rounding = screen->devicePixelRatio() == 1.0 ? 0 : 1;
    const QRect work = screen->availableGeometry();
    // A side's start, from its start and length before and its length now.
    const auto back = [rounding](int start, int length, int grown, int workStart, int workEnd) {
        const int growth = grown - length;
        const int end = start + length;
        const int limit = end - workEnd > rounding ? end : workEnd - rounding;
        const int shift = growth > 0 ? std::clamp(start + grown - limit, 0, growth + rounding) : 0;
        return std::max(std::min(start, workStart), start - shift);
    };
    // A side's start once the window moves: where it would end at the edge, within
    // rounding, a pixel short of it.
    const auto clear = [rounding](int start, int length, int workStart, int workEnd) {
        const int end = start + length;
        if (end <= workEnd - rounding || end - workEnd > rounding)
            return start;
        return std::max(std::min(start, workStart), workEnd - rounding - length);
    };
    const int right = work.x() + work.width();
    const int bottom = work.y() + work.height();
    const QPoint at(back(before.x(), before.width(), outerSize.width(), work.x(), right),
                    back(before.y(), before.height(), outerSize.height(), work.y(), bottom));
    if (at != before.topLeft())
        widget->move(clear(at.x(), outerSize.width(), work.x(), right),
                     clear(at.y(), outerSize.height(), work.y(), bottom));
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

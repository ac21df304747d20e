// Window objects and the calls that read and change them: creation, destruction, the
// window procedure chain, geometry, visibility, styles, text and timers. Each window
// owns one QWidget; geometry and visibility are the widget's.
#include "win32/host.h"
#include "win32/message_hold.h"
#include "win32/message_translator.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

std::unordered_set<HWND>& LiveWindows()
{
    static std::unordered_set<HWND> windows;
    return windows;
}

std::unordered_map<const QWidget*, HWND>& WidgetMap()
{
    static std::unordered_map<const QWidget*, HWND> map;
    return map;
}

win32host::MessageSpy& Spy()
{
    static win32host::MessageSpy spy;
    return spy;
}

std::vector<std::function<void(HWND)>>& CreateHooks()
{
    static std::vector<std::function<void(HWND)>> hooks;
    return hooks;
}

std::vector<std::function<void(HWND)>>& DestroyObservers()
{
    static std::vector<std::function<void(HWND)>> observers;
    return observers;
}

QPoint& CurrentMessagePos()
{
    static QPoint pos;
    return pos;
}

// Removes the window's widget from the map, unless a newer window has its address.
void ForgetWidget(HWND hwnd)
{
    auto it = WidgetMap().find(hwnd->widgetKey);
    if (it != WidgetMap().end() && it->second == hwnd)
        WidgetMap().erase(it);
}

bool IsTopLevel(HWND hwnd) { return !(hwnd->style & WS_CHILD); }

// What the window manager adds around a top-level window's client area; nothing until
// the window is mapped and the manager has said.
QMargins FrameExtents(const QWidget* widget)
{
    if (!widget->isWindow() || !widget->isVisible())
        return {};
    QRect frame = widget->frameGeometry();
    QRect client = widget->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

namespace win32host {

HWND CreateHostWindow(QWidget* widget, const std::string& className, WNDPROC classProc,
                      HWND parent, int id, DWORD style, DWORD exStyle, bool ownsWidget)
{
    auto* hwnd = new HWND__;
    hwnd->widget = widget;
    hwnd->widgetKey = widget;
    hwnd->ownsWidget = ownsWidget;
    hwnd->className = className;
    hwnd->proc = classProc;
    hwnd->parent = parent;
    hwnd->id = id;
    hwnd->style = style;
    hwnd->exStyle = exStyle;
    hwnd->translator = std::make_unique<MessageTranslator>(hwnd);
    LiveWindows().insert(hwnd);
    WidgetMap()[widget] = hwnd;
    // A widget Qt deletes before the window is destroyed must not leave its address
    // mapped: a later widget there would be taken for this window. The translator is
    // the context, so the connection goes when the window does.
    QObject::connect(widget, &QObject::destroyed, hwnd->translator.get(), [hwnd] { ForgetWidget(hwnd); });
    widget->installEventFilter(hwnd->translator.get());
    if (!CreateHooks().empty()) {
        auto hook = std::move(CreateHooks().back());
        CreateHooks().pop_back();
        hook(hwnd);
    }
    return hwnd;
}

void PushCreateHook(std::function<void(HWND)> hook) { CreateHooks().push_back(std::move(hook)); }

void AddDestroyObserver(std::function<void(HWND)> observer)
{
    DestroyObservers().push_back(std::move(observer));
}

HWND FromWidget(const QWidget* widget)
{
    auto it = WidgetMap().find(widget);
    return it == WidgetMap().end() ? nullptr : it->second;
}

bool IsLive(HWND hwnd) { return hwnd && LiveWindows().count(hwnd); }

std::vector<HWND> ChildrenOf(HWND hwnd)
{
    std::vector<HWND> children;
    if (!IsLive(hwnd) || !hwnd->widget)
        return children;
    // Creation order is the widget's child order, which is also the tab and z order.
    for (QObject* object : hwnd->widget->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        HWND child = widget ? FromWidget(widget) : nullptr;
        if (child && (child->style & WS_CHILD) && child->parent == hwnd)
            children.push_back(child);
    }
    return children;
}

void SetMessageSpy(MessageSpy spy) { Spy() = std::move(spy); }

void SetCurrentMessagePos(QPoint globalPos) { CurrentMessagePos() = globalPos; }

HWND TopLevelOf(HWND hwnd)
{
    while (IsLive(hwnd) && (hwnd->style & WS_CHILD) && hwnd->parent)
        hwnd = hwnd->parent;
    return hwnd;
}

void ApplyOuterSize(HWND hwnd)
{
    if (!IsLive(hwnd) || !hwnd->widget || !hwnd->outerSize.isValid())
        return;
    QMargins frame = FrameExtents(hwnd->widget);
    QSize client(std::max(0, hwnd->outerSize.width() - frame.left() - frame.right()),
                 std::max(0, hwnd->outerSize.height() - frame.top() - frame.bottom()));
    if (client == hwnd->widget->size())
        return;
    if (hwnd->style & WS_THICKFRAME)
        hwnd->widget->resize(client);
    else
        hwnd->widget->setFixedSize(client); // a dialog frame: the user cannot resize it
}

} // namespace win32host

using namespace win32host;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hwnd) || !hwnd->proc)
        return 0;
    if (Spy())
        Spy()(hwnd, msg, wParam, lParam);
    ScopedDelivery delivery;
    return hwnd->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hwnd))
        return FALSE;
    QPoint madeAt = QCursor::pos();
    QMetaObject::invokeMethod(
        qApp,
        [=] {
            DeliverInTurn(qApp, [=] {
                if (!IsLive(hwnd))
                    return;
                SetCurrentMessagePos(madeAt);
                MSG message{hwnd, msg, wParam, lParam, 0, {madeAt.x(), madeAt.y()}};
                if (!PreTranslate(&message))
                    SendMessageA(hwnd, msg, wParam, lParam);
            });
        },
        Qt::QueuedConnection);
    return TRUE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

WNDPROC SubclassWindowProc(HWND hwnd, WNDPROC proc)
{
    if (!IsLive(hwnd))
        return nullptr;
    WNDPROC old = hwnd->proc;
    hwnd->proc = proc;
    return old;
}

DWORD GetMessagePos()
{
    QPoint p = CurrentMessagePos();
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) { return IsLive(hwnd) ? hwnd->parent : nullptr; }

HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child : ChildrenOf(dialog))
        if (child->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return IsLive(hwnd) ? hwnd->id : 0; }

BOOL DestroyWindow(HWND hwnd)
{
    if (!IsLive(hwnd))
        return FALSE;
    if (hwnd->widget && hwnd->widget->isWindow())
        hwnd->widget->hide();
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd))
        DestroyWindow(child);
    for (auto& [id, qtId] : hwnd->timers)
        if (hwnd->widget)
            hwnd->widget->killTimer(qtId);
    hwnd->timers.clear();
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    for (auto& observer : DestroyObservers())
        observer(hwnd);
    LiveWindows().erase(hwnd);
    ForgetWidget(hwnd);
    if (hwnd->widget)
        hwnd->widget->removeEventFilter(hwnd->translator.get());
    if (hwnd->onDestroy)
        hwnd->onDestroy();
    if (hwnd->ownsWidget && hwnd->widget)
        delete hwnd->widget.data();
    delete hwnd->systemMenu;
    delete hwnd;
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    if (!IsLive(hwnd) || !hwnd->widget)
        return FALSE;
    BOOL wasVisible = hwnd->widget->isVisible();
    switch (cmdShow) {
    case SW_HIDE:
        hwnd->widget->hide();
        hwnd->style &= ~WS_VISIBLE;
        break;
    case SW_MINIMIZE:
        hwnd->widget->showMinimized();
        hwnd->style |= WS_VISIBLE;
        break;
    case SW_RESTORE:
        hwnd->widget->showNormal();
        hwnd->style |= WS_VISIBLE;
        break;
    default:
        hwnd->widget->show();
        hwnd->style |= WS_VISIBLE;
        // Showing a top-level window activates it, as on the original platform.
        if (IsTopLevel(hwnd))
            hwnd->widget->activateWindow();
        break;
    }
    if (IsTopLevel(hwnd))
        ApplyOuterSize(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return IsLive(hwnd) && hwnd->widget && hwnd->widget->isVisible(); }

BOOL IsIconic(HWND hwnd)
{
    return IsLive(hwnd) && hwnd->widget && hwnd->widget->isWindow() && hwnd->widget->isMinimized();
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    if (!IsLive(hwnd))
        return FALSE;
    BOOL wasDisabled = (hwnd->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        hwnd->style &= ~WS_DISABLED;
    else
        hwnd->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input (the translator drops it);
    // its controls keep their look, as on the original platform.
    if (!IsTopLevel(hwnd) && hwnd->widget)
        hwnd->widget->setEnabled(enable);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) { return IsLive(hwnd) && !(hwnd->style & WS_DISABLED); }

HWND SetFocus(HWND hwnd)
{
    HWND previous = GetFocus();
    if (IsLive(hwnd) && hwnd->widget)
        hwnd->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (HWND hwnd = FromWidget(w))
            return hwnd;
    return nullptr;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    if (!IsLive(hwnd))
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(hwnd->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(hwnd->exStyle);
    case GWL_ID:
        return hwnd->id;
    default:
        return 0;
    }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    if (!IsLive(hwnd))
        return 0;
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        hwnd->style = static_cast<DWORD>(value);
        SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
        break;
    case GWL_EXSTYLE:
        hwnd->exStyle = static_cast<DWORD>(value);
        SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
        break;
    case GWL_ID:
        hwnd->id = value;
        break;
    default:
        break;
    }
    return old;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!IsLive(hwnd) || !hwnd->widget || !rect)
        return FALSE;
    QRect r;
    if (hwnd->widget->isWindow()) {
        r = hwnd->widget->frameGeometry();
        // Before the window manager has framed the window, its outer size is the one
        // it was given.
        if (hwnd->outerSize.isValid() && FrameExtents(hwnd->widget).isNull())
            r.setSize(hwnd->outerSize);
    } else {
        r = QRect(hwnd->widget->mapToGlobal(QPoint(0, 0)), hwnd->widget->size());
    }
    *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!IsLive(hwnd) || !hwnd->widget || !rect)
        return FALSE;
    *rect = {0, 0, hwnd->widget->width(), hwnd->widget->height()};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    if (!IsLive(hwnd) || !hwnd->widget || !point)
        return FALSE;
    QPoint p = hwnd->widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    if (!IsLive(hwnd) || !hwnd->widget || !point)
        return FALSE;
    QPoint p = hwnd->widget->mapToGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!IsLive(hwnd) || !hwnd->widget)
        return FALSE;
    QWidget* widget = hwnd->widget;
    if (!(flags & SWP_NOZORDER) && IsTopLevel(hwnd)
        && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        bool topmost = insertAfter == HWND_TOPMOST;
        if (topmost)
            hwnd->exStyle |= WS_EX_TOPMOST;
        else
            hwnd->exStyle &= ~WS_EX_TOPMOST;
        // Changed on the QWindow: QWidget::setWindowFlags would re-create and hide it.
        if (QWindow* window = widget->windowHandle())
            window->setFlag(Qt::WindowStaysOnTopHint, topmost);
        else
            widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    if (!(flags & SWP_NOMOVE))
        widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        if (IsTopLevel(hwnd)) {
            hwnd->outerSize = QSize(std::max(0, cx), std::max(0, cy));
            ApplyOuterSize(hwnd);
        } else {
            widget->resize(std::max(0, cx), std::max(0, cy));
        }
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    if (!IsLive(hwnd) || !hwnd->widget)
        return FALSE;
    if (rect)
        hwnd->widget->update(QRectOf(*rect));
    else
        hwnd->widget->update();
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    QPoint p = QCursor::pos();
    *point = {p.x(), p.y()};
    return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*)
{
    if (!IsLive(hwnd) || !hwnd->widget)
        return 0;
    KillTimer(hwnd, id);
    int qtId = hwnd->widget->startTimer(static_cast<int>(std::max(elapse, 1u)));
    if (qtId == 0)
        return 0;
    hwnd->timers[id] = qtId;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    if (!IsLive(hwnd))
        return FALSE;
    auto it = hwnd->timers.find(id);
    if (it == hwnd->timers.end())
        return FALSE;
    if (hwnd->widget)
        hwnd->widget->killTimer(it->second);
    hwnd->timers.erase(it);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSCREEN:
        return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 0;
    case SM_CYSCREEN:
        return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 0;
    default:
        return 0;
    }
}

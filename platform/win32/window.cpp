// Window objects and the calls that read and change them: creation, destruction, the
// window procedure chain, geometry, visibility, styles, text and timers. Each window
// owns one QWidget; geometry and visibility are the widget's.
#include "win32/host.h"
#include "win32/message_hold.h"
#include "win32/message_trace.h"
#include "win32/message_translator.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The way back from a widget to its handle, filled by CreateHostWindow and read by FromWidget. The
// addresses serve only as keys to compare and are never followed, so looking up a widget that is
// already deleted does no harm.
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

// Used as a stack: CreateHostWindow takes the hook pushed last and uses it for one window only.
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
void ForgetWidget(HWND hwnd, const QWidget* widgetKey)
{
    // If window 1's widget is deleted and window 2's widget then gets the same address, the entry
    // holds window 2's handle, and destroying window 1 must leave it alone.
    auto it = WidgetMap().find(widgetKey);
    if (it != WidgetMap().end() && it->second == hwnd)
        WidgetMap().erase(it);
}

// The style decides, not the parent field: an owned dialog has a parent handle too, its owner, yet
// is top-level.
bool IsTopLevel(const win32host::Window& window) { return !(window.style & WS_CHILD); }

// What the window manager adds around a top-level window's client area; nothing until
// the window is mapped and the manager has said.
QMargins FrameExtents(const QWidget* widget)
{
    if (!widget->isWindow() || !widget->isVisible())
        return {};
    // QRect's right() and bottom() lie one short of the true edge, but in both rectangles, so the
    // differences come out right. A 300x200 frame at (100,100) around a 292x166 client at
    // (104,130) gives left 4, top 30, right 399-395 = 4 and bottom 299-295 = 4.
    QRect frame = widget->frameGeometry();
    QRect client = widget->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

namespace win32host {

HWND CreateHostWindow(QWidget* widget, const std::string& className, WNDPROC classProc, HWND parent, int id,
                      DWORD style, DWORD exStyle, bool ownsWidget)
{
    auto window = std::make_unique<Window>();
    window->widget = widget;
    window->widgetKey = widget;
    window->ownsWidget = ownsWidget;
    window->className = className;
    window->proc = classProc;
    window->parent = parent;
    window->id = id;
    window->style = style;
    window->exStyle = exStyle;
    // The plain pointer is taken before ownership moves to the handle table. The translator needs
    // the handle, so it can only be made once the window is registered.
    Window* object = window.get();
    HWND hwnd = AddHandle(std::move(window));
    object->translator = std::make_unique<MessageTranslator>(hwnd);
    MessageTranslator* translator = object->translator.get();
    WidgetMap()[widget] = hwnd;
    // A widget Qt deletes before the window is destroyed must not leave its address
    // mapped: a later widget there would be taken for this window. The translator is
    // the context, so the connection goes when the window does.
    QObject::connect(widget, &QObject::destroyed, translator, [hwnd, widget] { ForgetWidget(hwnd, widget); });
    widget->installEventFilter(translator);
    if (!CreateHooks().empty()) {
        // The hook is moved out and popped before it runs, since it may itself create windows or
        // push hooks: a nested window would otherwise take this same hook. It runs last, when
        // handle, map entry and event filter are all in place.
        auto hook = std::move(CreateHooks().back());
        CreateHooks().pop_back();
        hook(hwnd);
    }
    return hwnd;
}

void PushCreateHook(std::function<void(HWND)> hook) { CreateHooks().push_back(std::move(hook)); }

// Observers run after WM_NCDESTROY but before the handle is removed, so they can still look the
// window up.
void AddDestroyObserver(std::function<void(HWND)> observer) { DestroyObservers().push_back(std::move(observer)); }

HWND FromWidget(const QWidget* widget)
{
    auto it = WidgetMap().find(widget);
    return it == WidgetMap().end() ? nullptr : it->second;
}

// The result is a copy, so a caller may destroy windows while walking it, as DestroyWindow does.
// Once Qt has deleted the parent's widget the list is empty.
std::vector<HWND> ChildrenOf(HWND hwnd)
{
    std::vector<HWND> children;
    QWidget* parent = WidgetOf(hwnd);
    if (!parent)
        return children;
    // Creation order is the widget's child order, which is also the tab and z order.
    for (QObject* object : parent->children()) {
        // The child list also holds objects that are not widgets, such as layouts; the cast turns
        // those into null and they are skipped.
        auto* widget = qobject_cast<QWidget*>(object);
        HWND child = widget ? FromWidget(widget) : nullptr;
        Window* childWindow = WindowOf(child);
        // An owned dialog's widget can be a Qt child of its owner's widget; the style test keeps
        // it out of the list.
        if (childWindow && (childWindow->style & WS_CHILD) && childWindow->parent == hwnd)
            children.push_back(child);
    }
    return children;
}

void SetMessageSpy(MessageSpy spy) { Spy() = std::move(spy); }

void SetCurrentMessagePos(QPoint globalPos) { CurrentMessagePos() = globalPos; }

HWND TopLevelOf(HWND hwnd)
{
    // Climbs parents only while the window is a child, so it stops at a dialog and does not go on
    // to its owner. A handle that finds no window is returned as it came.
    for (Window* window = WindowOf(hwnd); window && (window->style & WS_CHILD) && window->parent;
         window = WindowOf(hwnd))
        hwnd = window->parent;
    return hwnd;
}

// With an outer size of 300x200 and frame margins of 4, 30, 4 and 4, the client becomes 292x166.
// While the frame is still unknown the margins are zero and the client gets the full 300x200; a
// later call, once the frame is known, shrinks it.
void ApplyOuterSize(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->widget || !window->outerSize.isValid())
        return;
    QWidget* widget = window->widget;
    QMargins frame = FrameExtents(widget);
    QSize client(std::max(0, window->outerSize.width() - frame.left() - frame.right()),
                 std::max(0, window->outerSize.height() - frame.top() - frame.bottom()));
    if (client == widget->size())
        return;
    if (window->style & WS_THICKFRAME)
        widget->resize(client);
    else
        widget->setFixedSize(client); // a dialog frame: the user cannot resize it
}

} // namespace win32host

using namespace win32host;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->proc)
        return 0;
    // Copied before the spy runs, so the message goes to the procedure that was set when it was
    // sent, and the window object is not touched again even if the spy or the procedure destroys
    // it.
    WNDPROC proc = window->proc;
    TraceMessage(hwnd, msg, wParam, lParam);
    if (Spy())
        Spy()(hwnd, msg, wParam, lParam);
    ScopedDelivery delivery;
    return proc(hwnd, msg, wParam, lParam);
}

// Calls the procedure directly, with no window lookup, trace or spy, so a message that a subclass
// passes on is not seen by the spy twice.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The caller must keep the returned procedure and pass unhandled messages to it through
// CallWindowProcA, or the earlier handling is lost.
WNDPROC SubclassWindowProc(HWND hwnd, WNDPROC proc)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return nullptr;
    WNDPROC old = window->proc;
    window->proc = proc;
    return old;
}

DWORD GetMessagePos()
{
    QPoint p = CurrentMessagePos();
    // x goes in the low word and y in the high word: (300, 200) gives 0x00C8012C. A negative
    // coordinate keeps its low 16 bits, -5 becoming 0xFFFB, so the reader must sign-extend each
    // half.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window ? window->parent : nullptr;
}

// Looks at direct children only; if two share an id, the one created first wins.
HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child : ChildrenOf(dialog))
        if (WindowOf(child)->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window ? window->id : 0;
}

// Parents get WM_DESTROY before their children are destroyed and WM_NCDESTROY after. Handlers may
// run any code in between, even destroy this same window, so the object is looked up afresh after
// each message instead of being kept.
BOOL DestroyWindow(HWND hwnd)
{
    if (!IsLive(hwnd))
        return FALSE;
    if (QWidget* widget = WidgetOf(hwnd); widget && widget->isWindow())
        widget->hide();
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // Each call checks its handle again, so a child that an earlier child's handler has already
    // destroyed is passed over.
    for (HWND child : ChildrenOf(hwnd))
        DestroyWindow(child);
    if (Window* window = WindowOf(hwnd)) {
        for (auto& [id, qtId] : window->timers)
            if (window->widget)
                window->widget->killTimer(qtId);
        window->timers.clear();
    }
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    for (auto& observer : DestroyObservers())
        observer(hwnd);
    // From here the handle finds nothing, whatever window takes its slot next.
    std::unique_ptr<Window> gone = RemoveHandle<Window>(hwnd);
    // Nothing is left to remove when a handler or observer destroyed the window in a nested call,
    // which has then done the rest of the work.
    if (!gone)
        return TRUE;
    ForgetWidget(hwnd, gone->widgetKey);
    // The filter comes off before the widget is deleted, so that the events of its deletion no
    // longer reach the translator of a window without a handle.
    if (gone->widget)
        gone->widget->removeEventFilter(gone->translator.get());
    // Runs while the widget, if Qt has not deleted it, still exists, but when the handle already
    // finds nothing.
    if (gone->onDestroy)
        gone->onDestroy();
    // Deleting the widget fires the destroyed connection made in CreateHostWindow; its
    // ForgetWidget call then finds no entry for this window and does nothing.
    if (gone->ownsWidget && gone->widget)
        delete gone->widget.data();
    // Only what the window owns goes with it. The font in its font field is merely referred to and
    // is left alone.
    RemoveHandle<Menu>(gone->systemMenu);
    RemoveHandle<Font>(gone->ownedFont);
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked, so FALSE also comes
// back when a hidden window is shown.
BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->widget)
        return FALSE;
    QWidget* widget = window->widget;
    BOOL wasVisible = widget->isVisible();
    switch (cmdShow) {
    case SW_HIDE:
        widget->hide();
        window->style &= ~WS_VISIBLE;
        break;
    case SW_MINIMIZE:
        widget->showMinimized();
        window->style |= WS_VISIBLE;
        break;
    case SW_RESTORE:
        widget->showNormal();
        window->style |= WS_VISIBLE;
        break;
    default:
        widget->show();
        window->style |= WS_VISIBLE;
        // Showing a top-level window activates it, as on the original platform.
        if (IsTopLevel(*window))
            widget->activateWindow();
        break;
    }
    // The frame can be measured only while the widget is visible, so the client size is worked out
    // again after showing.
    if (IsTopLevel(*window))
        ApplyOuterSize(hwnd);
    return wasVisible;
}

// Asks the widget, not the WS_VISIBLE style: a child counts as visible only while its ancestors
// are shown too.
BOOL IsWindowVisible(HWND hwnd)
{
    QWidget* widget = WidgetOf(hwnd);
    return widget && widget->isVisible();
}

BOOL IsIconic(HWND hwnd)
{
    QWidget* widget = WidgetOf(hwnd);
    return widget && widget->isWindow() && widget->isMinimized();
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return FALSE;
    // Read before the change, because the result is the previous state: disabling an enabled
    // window twice returns FALSE, then TRUE.
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        window->style &= ~WS_DISABLED;
    else
        window->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input (the translator drops it);
    // its controls keep their look, as on the original platform.
    if (!IsTopLevel(*window) && window->widget)
        window->widget->setEnabled(enable);
    return wasDisabled;
}

// Looks at the window's own style only; a control in a disabled dialog still reports enabled.
BOOL IsWindowEnabled(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window && !(window->style & WS_DISABLED);
}

HWND SetFocus(HWND hwnd)
{
    // Must be read before the focus moves. A null or unknown handle leaves the focus where it is.
    HWND previous = GetFocus();
    if (QWidget* widget = WidgetOf(hwnd))
        widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus()
{
    // The focus may be on an inner widget that has no handle of its own, so the search climbs to
    // the nearest ancestor that has one.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (HWND hwnd = FromWidget(w))
            return hwnd;
    return nullptr;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWL_ID:
        return window->id;
    default:
        return 0;
    }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return 0;
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        // Sent after the new style is stored, so a handler that reads the style sees the new
        // value. Storing a style here does not by itself alter the widget.
        SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
        break;
    case GWL_ID:
        window->id = value;
        break;
    default:
        break;
    }
    return old;
}

// The text is asked for by message, not read from the window object, so a subclass or a control's
// own procedure can supply it.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

// Right and bottom are exclusive, hence left plus width: a window at x 100 and 300 wide ends at
// 400, where QRect::right() would say 399.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->widget || !rect)
        return FALSE;
    QWidget* widget = window->widget;
    QRect r;
    if (widget->isWindow()) {
        r = widget->frameGeometry();
        // Before the window manager has framed the window, its outer size is the one
        // it was given.
        if (window->outerSize.isValid() && FrameExtents(widget).isNull())
            r.setSize(window->outerSize);
    } else {
        r = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !rect)
        return FALSE;
    *rect = {0, 0, widget->width(), widget->height()};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !point)
        return FALSE;
    QPoint p = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !point)
        return FALSE;
    QPoint p = widget->mapToGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->widget)
        return FALSE;
    QWidget* widget = window->widget;
    // Only the two topmost values act here; any other insertAfter leaves the stacking order
    // unchanged.
    if (!(flags & SWP_NOZORDER) && IsTopLevel(*window) &&
        (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        bool topmost = insertAfter == HWND_TOPMOST;
        if (topmost)
            window->exStyle |= WS_EX_TOPMOST;
        else
            window->exStyle &= ~WS_EX_TOPMOST;
        // Changed on the QWindow: QWidget::setWindowFlags would re-create and hide it.
        if (QWindow* handle = widget->windowHandle())
            handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        else
            widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    }
    if (!(flags & SWP_NOMOVE))
        widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        if (IsTopLevel(*window)) {
            // For a top-level window cx and cy include the frame, so they are remembered and the
            // client size is derived from them. A child has no such frame and takes them directly.
            // Negative sizes become 0.
            window->outerSize = QSize(std::max(0, cx), std::max(0, cy));
            ApplyOuterSize(hwnd);
        } else {
            widget->resize(std::max(0, cx), std::max(0, cy));
        }
    }
    // Done last, so the window appears at its new place and size.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

// Only schedules a repaint, which Qt may merge with others; nothing is painted before this
// returns. A null rectangle means the whole widget, and the erase flag is ignored.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return FALSE;
    if (rect)
        widget->update(QRectOf(*rect));
    else
        widget->update();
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
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return 0;
    // Setting an id again replaces its timer. Without this the map entry would be overwritten and
    // the old Qt timer would go on firing with no id left to stop it by.
    KillTimer(hwnd, id);
    // An interval of 0 is raised to 1 ms.
    int qtId = widget->startTimer(static_cast<int>(std::max(elapse, 1u)));
    if (qtId == 0)
        return 0;
    WindowOf(hwnd)->timers[id] = qtId;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return FALSE;
    auto it = window->timers.find(id);
    if (it == window->timers.end())
        return FALSE;
    // When Qt has deleted the widget its timers went with it, and only the entry remains to be
    // erased.
    if (window->widget)
        window->widget->killTimer(it->second);
    window->timers.erase(it);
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
        // Measures the primary screen only, and gives 0 when there is no screen at all.
        return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 0;
    case SM_CYSCREEN:
        return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 0;
    default:
        return 0;
    }
}

// Window objects and the calls that read and change them: creation, destruction, the
// window procedure chain, geometry, visibility, styles, text and timers. The state is
// the core's; what the screen shows is asked of the window's host half.
#include "core/window.h"

#include "core/message_trace.h"

#include <algorithm>

namespace {

// This and the accessors below hold their state in function-local statics, made at the first call,
// so a hook can be registered without regard to the order in which files initialise their statics.
win32layer::MessageSpy& Spy()
{
    static win32layer::MessageSpy spy;
    return spy;
}

// Used as a stack: each new window takes the hook pushed last, and a hook serves one window.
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

POINT& CurrentMessagePos()
{
    static POINT pos{};
    return pos;
}

std::function<bool(MSG*)>& PreTranslateHook()
{
    static std::function<bool(MSG*)> hook;
    return hook;
}

// The deliveries under way, the innermost last.
struct Delivery {
    HWND hwnd;
    UINT msg;
    bool fromHostEvent;
    // Set by HandBackHostEvent, and only for a delivery that came from a host event.
    bool handedBack;
    // The time that CurrentMessageMoment reports during this delivery; it moves on when it has
    // grown too old.
    std::chrono::steady_clock::time_point moment;
};

std::vector<Delivery>& Deliveries()
{
    static std::vector<Delivery> deliveries;
    return deliveries;
}

// Decided by the style alone: a top-level window may still have a parent, which is then its owner.
bool IsTopLevel(const win32layer::Window& window) { return !(window.style & WS_CHILD); }

// The host half of a live window; nullptr for a stale handle or a window without one.
win32layer::HostWindow* HostOf(HWND hwnd)
{
    win32layer::Window* window = win32layer::WindowOf(hwnd);
    return window ? window->host.get() : nullptr;
}

// The windows owned by a top-level window: they go before it, as on the original
// platform.
std::vector<HWND> OwnedBy(HWND hwnd)
{
    // A copy, because destroying an owned window takes it out of related while the caller is still
    // looping.
    std::vector<HWND> owned;
    if (const win32layer::Window* window = win32layer::WindowOf(hwnd))
        for (HWND related : window->related)
            if (const win32layer::Window* other = win32layer::WindowOf(related); other && IsTopLevel(*other))
                owned.push_back(related);
    return owned;
}

void Unrelate(HWND hwnd, HWND parent)
{
    if (win32layer::Window* window = win32layer::WindowOf(parent))
        std::erase(window->related, hwnd);
}

// Maps the point between the window's client area and the screen, as its host says.
BOOL MapPoint(HWND hwnd, POINT* point, POINT (win32layer::HostWindow::*map)(POINT) const)
{
    win32layer::HostWindow* host = HostOf(hwnd);
    if (!host || !point)
        return FALSE;
    *point = (host->*map)(*point);
    return TRUE;
}

} // namespace

namespace win32layer {

HWND CreateWindowObject(std::unique_ptr<HostWindow> host, const std::string& className, WNDPROC classProc, HWND parent,
                        int id, DWORD style, DWORD exStyle)
{
    auto window = std::make_unique<Window>();
    window->host = std::move(host);
    window->className = className;
    window->proc = classProc;
    window->parent = parent;
    window->id = id;
    window->style = style;
    window->exStyle = exStyle;
    // The window moves into the handle table before its handle exists, so the host half is kept by
    // pointer for Attach.
    HostWindow* hostWindow = window->host.get();
    HWND hwnd = AddHandle(std::move(window));
    if (hostWindow)
        hostWindow->Attach(hwnd);
    if (Window* parentWindow = WindowOf(parent))
        parentWindow->related.push_back(hwnd);
    if (!CreateHooks().empty()) {
        // Taken off the stack before it runs: a window created inside the hook must not get the
        // same hook again.
        auto hook = std::move(CreateHooks().back());
        CreateHooks().pop_back();
        hook(hwnd);
    }
    return hwnd;
}

void PushCreateHook(std::function<void(HWND)> hook) { CreateHooks().push_back(std::move(hook)); }

void AddDestroyObserver(std::function<void(HWND)> observer) { DestroyObservers().push_back(std::move(observer)); }

void LeaveHostToProcessEnd(HWND hwnd)
{
    if (Window* window = WindowOf(hwnd))
        window->hostLeftToProcessEnd = true;
}

std::vector<HWND> ChildrenOf(HWND hwnd)
{
    // A snapshot in order of creation, so callers may destroy windows while they walk it. The
    // related list also holds owned windows, which the style test leaves out.
    std::vector<HWND> children;
    if (const Window* window = WindowOf(hwnd))
        for (HWND related : window->related)
            if (const Window* child = WindowOf(related); child && !IsTopLevel(*child))
                children.push_back(related);
    return children;
}

void SetMessageSpy(MessageSpy spy) { Spy() = std::move(spy); }

void SetPreTranslateHook(std::function<bool(MSG*)> hook) { PreTranslateHook() = std::move(hook); }

bool PreTranslate(MSG* msg) { return PreTranslateHook() && PreTranslateHook()(msg); }

void SetCurrentMessagePos(POINT screenPos) { CurrentMessagePos() = screenPos; }

HWND TopLevelOf(HWND hwnd)
{
    // Climbs until a window without WS_CHILD or without a parent. A handle that finds no window
    // comes back as it was given.
    for (Window* window = WindowOf(hwnd); window && (window->style & WS_CHILD) && window->parent;
         window = WindowOf(hwnd))
        hwnd = window->parent;
    return hwnd;
}

// Remembers an index, not a pointer: nested deliveries push onto the same vector and may move its
// elements.
ScopedDelivery::ScopedDelivery(HWND hwnd, UINT msg, bool fromHostEvent)
    : m_index(Deliveries().size())
{
    Deliveries().push_back({hwnd, msg, fromHostEvent, false, std::chrono::steady_clock::now()});
}

ScopedDelivery::~ScopedDelivery()
{
    // Relies on strict nesting: deliveries are scoped objects, so the last element is this one.
    // The driver is told only when the outermost ends.
    Deliveries().pop_back();
    if (Deliveries().empty())
        Driver().DeliveriesEnded();
}

bool ScopedDelivery::HandedBack() const { return Deliveries()[m_index].handedBack; }

bool DeliveryUnderWay() { return !Deliveries().empty(); }

namespace {

// One message to the window's procedure, traced and shown to the spy first.
LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromHostEvent, bool* handedBack)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->proc)
        return 0;
    // Read before the trace and the spy run. Should the spy destroy or subclass the window, the
    // message still goes to the procedure it had on arrival, and the window pointer is not used
    // again.
    WNDPROC proc = window->proc;
    TraceMessage(hwnd, msg, wParam, lParam);
    if (Spy())
        Spy()(hwnd, msg, wParam, lParam);
    ScopedDelivery delivery(hwnd, msg, fromHostEvent);
    const LRESULT result = proc(hwnd, msg, wParam, lParam);
    // Must be read while the delivery is still on the stack; its destructor removes the entry.
    if (handedBack)
        *handedBack = delivery.HandedBack();
    return result;
}

} // namespace

// The procedure's result is dropped. The host learns only whether the handler gave the event back
// through HandBackHostEvent.
bool SendHostEventMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    bool handedBack = false;
    Deliver(hwnd, msg, wParam, lParam, true, &handedBack);
    return handedBack;
}

bool HandBackHostEvent(HWND hwnd, UINT msg)
{
    // The innermost match decides. If a handler sends itself the same message with SendMessageA,
    // that inner delivery is found first and the answer is false, even with a host event further
    // out.
    for (auto it = Deliveries().rbegin(); it != Deliveries().rend(); ++it)
        if (it->hwnd == hwnd && it->msg == msg) {
            it->handedBack = it->fromHostEvent;
            return it->fromHostEvent;
        }
    return false;
}

bool InHostEvent(HWND hwnd, UINT msg)
{
    // Sent messages are skipped: only the window's innermost host event is compared, so a call
    // made from a nested SendMessageA still finds the event behind it.
    for (auto it = Deliveries().rbegin(); it != Deliveries().rend(); ++it)
        if (it->hwnd == hwnd && it->fromHostEvent)
            return it->msg == msg;
    return false;
}

std::chrono::steady_clock::time_point CurrentMessageMoment()
{
    // Longer than a handler's calls one after another take, shorter than a load.
    constexpr std::chrono::milliseconds kMomentSpan{200};
    const auto now = std::chrono::steady_clock::now();
    if (Deliveries().empty())
        return now;
    // A reference, so that the renewed time is kept for later calls. With a delivery begun at 0
    // ms, calls at 50 and 150 ms both report 0; one at 350 ms reports 350 and starts a new span.
    std::chrono::steady_clock::time_point& moment = Deliveries().back().moment;
    if (now - moment > kMomentSpan)
        moment = now;
    return moment;
}

} // namespace win32layer

using namespace win32layer;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Deliver(hwnd, msg, wParam, lParam, false, nullptr);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A null procedure means the default one, so the null that SubclassWindowProc may return can
    // be passed on here unchecked.
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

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
    POINT p = CurrentMessagePos();
    // x in the low word and y in the high, each cut to 16 bits: (-1, 20) becomes 0x0014FFFF, so a
    // reader must sign-extend the words.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window ? window->parent : nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    // Direct children only, the earliest created first when ids repeat. ChildrenOf lists live
    // windows, so the lookup needs no null test.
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

namespace {

// The first half of destroying a tree of windows: WM_DESTROY to the window and then to
// each window under it, a parent before its children, each after the windows it owns
// are gone. Every window of the tree has heard before any is freed, so that what takes
// time to stop (a hosted control's drawing) stops in all of them at once.
void SendDestroy(HWND hwnd)
{
    for (HWND owned : OwnedBy(hwnd))
        DestroyWindow(owned);
    // Looked up after the owned windows have gone, since their handlers could have destroyed this
    // one too.
    Window* window = WindowOf(hwnd);
    if (!window)
        return;
    // Set before any message goes out: DestroyWindow called from a handler then returns at once
    // instead of starting a second teardown.
    window->destroying = true;
    if (window->host && IsTopLevel(*window))
        window->host->Show(SW_HIDE);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // Found again because the WM_DESTROY handler has run in between. The slots hear of the end
    // only after the window itself has.
    if (Window* told = WindowOf(hwnd))
        for (WindowSlot* slot : {told->controlSite.get(), told->toolTip.get()})
            if (slot)
                slot->WindowDestroying();
    for (HWND child : ChildrenOf(hwnd))
        if (Window* under = WindowOf(child); under && !under->destroying)
            SendDestroy(child);
}

// Never freed: the process ends with them (LeaveHostToProcessEnd).
std::vector<std::unique_ptr<win32layer::HostWindow>>& HostsLeftToProcessEnd()
{
    // Only the pointer is static, so no destructor runs for the list or its host halves at exit.
    static auto* hosts = new std::vector<std::unique_ptr<win32layer::HostWindow>>;
    return *hosts;
}

// A child's host half stays with the window it is part of.
bool HostLeftToProcessEnd(HWND hwnd)
{
    // The walk follows parent, which for a top-level window is its owner, so windows owned by a
    // marked one keep their host halves too.
    for (Window* window = WindowOf(hwnd); window; window = WindowOf(window->parent))
        if (window->hostLeftToProcessEnd)
            return true;
    return false;
}

// The second half: children freed before their parent, each with WM_NCDESTROY last. A
// child made while the tree heard WM_DESTROY hears it now.
void FreeWindow(HWND hwnd)
{
    for (HWND child : ChildrenOf(hwnd)) {
        if (Window* under = WindowOf(child); under && !under->destroying)
            SendDestroy(child);
        FreeWindow(child);
    }
    Window* window = WindowOf(hwnd);
    if (!window)
        return;
    // Stopped before WM_NCDESTROY, while the host half that runs them is still in place.
    for (auto& [id, hostId] : window->timers)
        if (window->host)
            window->host->StopTimer(hostId);
    window->timers.clear();
    // Worked out while the handle is live; once it is removed, the walk up the parents could not
    // start.
    const bool keepHost = HostLeftToProcessEnd(hwnd);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    // After the last message but before the handle goes, so an observer can still reach the window
    // and free what hangs on it, as the system menu's does.
    for (auto& observer : DestroyObservers())
        observer(hwnd);
    // From here the handle finds nothing, whatever window takes its slot next.
    // The window's host half and its slots go with it, but a host half left to the
    // process's end.
    std::unique_ptr<Window> gone = RemoveHandle<Window>(hwnd);
    if (gone)
        Unrelate(hwnd, gone->parent);
    // Moved out before gone leaves scope, which would otherwise destroy the host half with the
    // window.
    if (gone && keepHost && gone->host)
        HostsLeftToProcessEnd().push_back(std::move(gone->host));
}

} // namespace

BOOL DestroyWindow(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return FALSE;
    // Asked again while its tree hears WM_DESTROY: it is freed with the tree.
    if (window->destroying)
        return TRUE;
    // Two passes over the tree: all windows are told first, then freed from the leaves up.
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->host)
        return FALSE;
    // Taken before the change, because the return value is the earlier visibility, not success.
    BOOL wasVisible = window->host->IsVisible();
    if (cmdShow == SW_HIDE)
        window->style &= ~WS_VISIBLE;
    else
        window->style |= WS_VISIBLE;
    // Hiding, minimizing and restoring reach the host as they are; any other command becomes a
    // plain SW_SHOW. A minimized window keeps WS_VISIBLE.
    window->host->Show(cmdShow == SW_HIDE || cmdShow == SW_MINIMIZE || cmdShow == SW_RESTORE ? cmdShow : SW_SHOW);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    HostWindow* host = HostOf(hwnd);
    // The host's answer, not the WS_VISIBLE bit, which records only what ShowWindow or a style
    // change last set.
    return host && host->IsVisible();
}

BOOL IsIconic(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window && window->host && IsTopLevel(*window) && window->host->IsMinimized();
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return FALSE;
    // The return value is the earlier state: TRUE means it was disabled. A stale handle also gives
    // FALSE.
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        window->style &= ~WS_DISABLED;
    else
        window->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input (the host drops it); its
    // controls keep their look, as on the original platform.
    if (!IsTopLevel(*window) && window->host)
        window->host->SetEnabled(enable);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* window = WindowOf(hwnd);
    return window && !(window->style & WS_DISABLED);
}

HWND SetFocus(HWND hwnd)
{
    // Asked before the host moves the focus, or the answer would be the new window.
    HWND previous = GetFocus();
    if (HostWindow* host = HostOf(hwnd))
        host->Focus();
    return previous;
}

HWND GetFocus() { return Driver().FocusWindow(); }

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
        // The whole style is replaced, so a caller that changes one bit must merge it with the old
        // value. It is stored before WM_STYLECHANGED so that the handler reads the new style.
        window->style = static_cast<DWORD>(value);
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

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    // The text belongs to the window's procedure, so reading it is a message: a subclass can
    // answer it, and a window without a procedure gives 0.
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    HostWindow* host = HostOf(hwnd);
    if (!host || !rect)
        return FALSE;
    *rect = host->WindowRect();
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    HostWindow* host = HostOf(hwnd);
    if (!host || !rect)
        return FALSE;
    SIZE size = host->ClientSize();
    *rect = {0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) { return MapPoint(hwnd, point, &HostWindow::FromScreen); }

BOOL ClientToScreen(HWND hwnd, POINT* point) { return MapPoint(hwnd, point, &HostWindow::ToScreen); }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->host)
        return FALSE;
    // Of the z-order requests only the two topmost ones have an effect, and only on top-level
    // windows; the style bit and the host are changed together.
    if (!(flags & SWP_NOZORDER) && IsTopLevel(*window) &&
        (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        bool topmost = insertAfter == HWND_TOPMOST;
        if (topmost)
            window->exStyle |= WS_EX_TOPMOST;
        else
            window->exStyle &= ~WS_EX_TOPMOST;
        window->host->SetTopmost(topmost);
    }
    if (!(flags & SWP_NOMOVE))
        window->host->Move({x, y});
    // Negative sizes become 0. Showing comes last, so the window appears with its new place and
    // size.
    if (!(flags & SWP_NOSIZE))
        window->host->Resize({std::max(0, cx), std::max(0, cy)});
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    HostWindow* host = HostOf(hwnd);
    if (!host)
        return FALSE;
    host->Invalidate(rect);
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = Driver().CursorPos();
    return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, void*)
{
    Window* window = WindowOf(hwnd);
    if (!window || !window->host)
        return 0;
    // Setting an id again restarts it. Without this the old host timer would run on, with its
    // number overwritten below and no way left to stop it.
    KillTimer(hwnd, id);
    // An interval of 0 is raised to 1. A host number of 0 means failure, and by then the earlier
    // timer with this id is already gone.
    int hostId = window->host->StartTimer(std::max(elapse, 1u));
    if (hostId == 0)
        return 0;
    window->timers[id] = hostId;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    Window* window = WindowOf(hwnd);
    if (!window)
        return FALSE;
    // The map leads from the program's timer id to the host's own number, which is what StopTimer
    // needs.
    auto it = window->timers.find(id);
    if (it == window->timers.end())
        return FALSE;
    if (window->host)
        window->host->StopTimer(it->second);
    window->timers.erase(it);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    // Icon sizes are fixed, so default-size icon loads ask for 32 by 32 on every screen; the
    // screen's size is asked of the driver each time. Other indexes give 0.
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSCREEN:
        return Driver().ScreenSize().cx;
    case SM_CYSCREEN:
        return Driver().ScreenSize().cy;
    default:
        return 0;
    }
}

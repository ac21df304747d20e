// The message core's windows: the state the Win32 calls read and write, the procedure
// chain, and the hooks the framework attaches by. Each window is found from its handle
// through the handle table and owns its host half (host_driver.h). Plain C++; platform
// code only.
#pragma once

#include "core/handle_table.h"
#include "core/host_driver.h"
#include "win32/windows.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace win32layer {

// What another part of the layer keeps with a window, in a slot of its own, and what
// goes with the window: the container's site of a hosted control, a tooltip's tools.
class WindowSlot {
public:
    virtual ~WindowSlot() = default;
    // The window has had WM_DESTROY; the slot goes once every window of the tree being
    // destroyed has had it too.
    virtual void WindowDestroying() {}
};

// A dialog's own state: its dialog units and how it ended.
struct DialogState {
    int baseUnitX = 0;
    int baseUnitY = 0;
    bool endDialogCalled = false;
    INT_PTR modalResult = 0;
};

struct Window {
    using Handle = HWND;
    static constexpr HandleKind kKind = HandleKind::Window;
    std::string className;
    WNDPROC proc = nullptr; // what messages go to: the class procedure or a subclass
    int id = 0;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the parent of a child, the owner of a top-level window
    // The windows whose parent or owner this is, in the order they were made: a child's
    // place is its tab and z order.
    std::vector<HWND> related;
    HFONT font = nullptr;
    HICON icons[2] = {};
    HMENU systemMenu = nullptr;     // made when first asked for (system_menu.cpp)
    std::map<UINT_PTR, int> timers; // timer id -> the host's id
    DialogState dialog;
    CWnd* frameworkWindow = nullptr;   // the framework's object attached to the window
    bool destroying = false;           // it has had WM_DESTROY and is to be freed
    bool hostLeftToProcessEnd = false; // see LeaveHostToProcessEnd
    std::unique_ptr<WindowSlot> controlSite;
    std::unique_ptr<WindowSlot> toolTip;
    // Last, so that it goes first: the window stops taking the widget's events before
    // what the slots hold goes (a hosted control takes its widget with it).
    std::unique_ptr<HostWindow> host;
};

// The window behind a handle; nullptr for a null, stale or foreign handle.
inline Window* WindowOf(HWND hwnd) { return Lookup<Window>(hwnd); }
inline bool IsLive(HWND hwnd) { return WindowOf(hwnd) != nullptr; }

// Makes a window with its host half. The create hook, if any, sees it before it gets
// any message.
HWND CreateWindowObject(std::unique_ptr<HostWindow> host, const std::string& className, WNDPROC classProc, HWND parent,
                        int id, DWORD style, DWORD exStyle);
// The next window created is handed to the hook before it gets any message, so that
// the framework can attach its object to it (a dialog gets WM_INITDIALOG that way).
void PushCreateHook(std::function<void(HWND)> hook);
void AddDestroyObserver(std::function<void(HWND)> observer);
// For a window after which the process ends (the program's main window): when it and
// the windows under it are freed, their host halves are kept as they are (hidden, as a
// destroyed window is first) and not taken apart, since that would only give back
// memory (the widgets, their memory shared with the display), and the system does that
// faster once the process has ended. Their windows go as any do: messages, slots and
// handles.
void LeaveHostToProcessEnd(HWND hwnd);
HWND TopLevelOf(HWND hwnd);
std::vector<HWND> ChildrenOf(HWND hwnd);

// The framework's pre-translation of queued messages (input and timers), as a message
// loop would call it; true means the message was taken and is not delivered.
void SetPreTranslateHook(std::function<bool(MSG*)> hook);
bool PreTranslate(MSG* msg);
// Posts a message behind everything posted before it (see posted_messages.cpp); its pt
// is the pointer's position when it was posted.
void Post(const MSG& message);

// A message spy for tests: sees every message delivered to a window procedure.
using MessageSpy = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageSpy(MessageSpy spy);

// Marks the delivery of one message to a window procedure: the one record of it, which
// says when it began and whether it was made from a host event (whose default processing
// hands the event back to the host). When the outermost one ends the host is told: what
// it held back is taken only from the message loop itself. A delivery of no message (a
// control's event) has no window.
class ScopedDelivery {
public:
    ScopedDelivery()
        : ScopedDelivery(nullptr, 0, false)
    {
    }
    ScopedDelivery(HWND hwnd, UINT msg, bool fromHostEvent);
    ~ScopedDelivery();
    ScopedDelivery(const ScopedDelivery&) = delete;
    ScopedDelivery& operator=(const ScopedDelivery&) = delete;

    // Whether the message's default processing handed its host event back.
    bool HandedBack() const;

private:
    std::size_t m_index;
};
bool DeliveryUnderWay();
// Delivers a message made from a host event; true when its default processing handed
// the event back to the host, which then gives the event its own standard behaviour.
bool SendHostEventMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Default processing of the message being delivered: if it came from a host event, the
// event goes back to the host (true). Another message a handler sends meanwhile, to the
// same window or not, is no part of it.
bool HandBackHostEvent(HWND hwnd, UINT msg);
// Whether the window's innermost delivery that came from a host event is of this message
// (painting is done only inside the host's paint event).
bool InHostEvent(HWND hwnd, UINT msg);
// The moment of the message being handled: when its delivery began, so that what a
// handler does one call after another shares one moment (the four panes' Play in one
// click starts them together). A handler that has waited (for a load) has its moment
// moved up to the first ask after the wait, and keeps that. Now outside any delivery.
std::chrono::steady_clock::time_point CurrentMessageMoment();

// What GetMessagePos reports: the pointer position when the current message was made.
void SetCurrentMessagePos(POINT screenPos);
// What GetKeyState reports: the keys and buttons held when the current input message
// was made (MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON, and Alt apart).
void SetCurrentKeyState(WPARAM mouseKeys, bool altDown);

// The dialog class's procedure, which bare dialog windows are also given in tests.
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);

} // namespace win32layer

// Where the message core ends and the window system begins: the door into the host, with
// gdi_driver.h beside it for drawing. The core keeps the windows' state and delivers
// their messages; what only the window system can do (show a window, move it, paint,
// focus, set the cursor, run timers and event loops, post to the event loop, hold
// messages while a call waits, show popups and message boxes, ring the bell) the
// core and the layer's pieces above it (the framework, the menu kit, the media control)
// ask of the host through these interfaces. The Qt host implements them (qthost/) and
// installs itself when it starts; the core knows nothing of Qt: what a window is shown
// in passes through as a View, which only the host looks inside. Platform code only.
#pragma once

#include "core/system_menu.h"
#include "win32/dlgtemplate.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32layer {

struct Icon;

// What the host shows a window in, and what a hosted control draws in. The core and the
// layer above it only pass it on: it is declared here and defined nowhere, and the host
// turns it into its own and back.
struct View;

// The host's half of one window: its widget and what is done to it. The window owns it,
// and with it the widget.
class HostWindow {
public:
    virtual ~HostWindow() = default;

    // The window has its handle, and gets no message before this.
    virtual void Attach(HWND hwnd) = 0;

    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    // One of SW_HIDE, SW_MINIMIZE, SW_RESTORE, SW_SHOW.
    virtual void Show(int cmdShow) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Focus() = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual void Move(POINT to) = 0;
    // A top-level window's size is its outer size, frame included.
    virtual void Resize(SIZE size) = 0;
    // A dialog's client area as its template gives it, before it is first shown; one the
    // user may not resize keeps that size.
    virtual void SizeClientArea(SIZE size, bool userResizable) = 0;
    virtual RECT WindowRect() const = 0; // on the screen
    virtual SIZE ClientSize() const = 0;
    virtual POINT ToScreen(POINT client) const = 0;
    virtual POINT FromScreen(POINT screen) const = 0;
    virtual void Invalidate(const RECT* rect) = 0; // all of it for nullptr
    // Returns the host's id for the timer, 0 if it could not start one.
    virtual int StartTimer(UINT elapse) = 0;
    virtual void StopTimer(int hostId) = 0;
    virtual void TitleChanged(const std::string& text) = 0;
    virtual void FontChanged(HFONT font, bool redraw) = 0;
    virtual void IconsChanged(const HICON (&icons)[2]) = 0;
    // Ends the modal loop the window's dialog runs in, if it runs in one.
    virtual void QuitModalLoop() = 0;
};

// A message box the host has made, not shown yet.
class HostMessageBox {
public:
    virtual ~HostMessageBox() = default;
    // Shows the box, modal, and returns when the user has closed it.
    virtual void Run() = 0;
};

// A dialog's window as the host made it from the template: its font, the template's
// face or the one that stands in for it, and with it the dialog units.
struct HostDialog {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
};

// The host as a whole.
class HostDriver {
public:
    virtual POINT CursorPos() = 0;
    // The window with the keyboard focus, or the nearest of its ancestors that is one.
    virtual HWND FocusWindow() = 0;
    virtual SIZE ScreenSize() = 0;
    // Runs the work from the event loop, behind what was posted before it.
    virtual void PostToQueue(std::function<void()> work) = 0;
    // No message is being delivered any more: the host may take what it held back.
    virtual void DeliveriesEnded() = 0;
    // The default processing that needs the window system: drawing, the cursor, moving
    // the window. (A message that came from the host's own event has gone back to it.)
    virtual LRESULT DefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // Shows a popup menu of the window at a screen point until an entry is chosen
    // (its id) or the menu is dismissed (nothing).
    virtual std::optional<UINT_PTR> ShowPopupMenu(HWND hwnd, const std::vector<PopupMenuEntry>& entries,
                                                  POINT screenPoint, const std::optional<PopupMenuLook>& look) = 0;

    // The dialog's window, with no controls yet and not placed (dialog_builder.h).
    virtual HostDialog CreateDialogWindow(const DialogTemplate& tmpl, HWND owner) = 0;
    // One built-in control (BUTTON, STATIC) of the dialog; nullptr for another class.
    virtual HWND CreateBuiltinControl(HWND dialog, const DialogItemTemplate& item, const RECT& pixels) = 0;
    // The event loop, nested, until the dialog's host half is told QuitModalLoop.
    virtual void RunModalLoop(HWND dialog) = 0;
    // The window of a hosted control, around the view the control made (and owns), as a
    // child of parent at the pixels given.
    virtual HWND CreateControlWindow(View* view, HWND parent, int id, DWORD style, DWORD exStyle,
                                     const RECT& pixels) = 0;
    // The window's view, for a control to make its own in; nullptr for a null, stale or
    // foreign handle.
    virtual View* ViewOf(HWND hwnd) = 0;
    // A tooltip window (the tooltips_class32 class) owned by the window.
    virtual HWND CreateToolTipWindow(HWND owner, DWORD style) = 0;
    // A message box over the owner's window that the caller does not wait for: it stays
    // up, modal to that window, while the program goes on.
    virtual void ShowMessageBoxUnwaited(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // A box over the owner's window (MessageBoxA), with the icon of its type; made before
    // the owner is disabled for it. nullptr when the host shows none.
    virtual std::unique_ptr<HostMessageBox> MakeMessageBox(HWND owner, const std::string& text,
                                                           const std::string& caption, UINT type) = 0;
    // Shows the cursor on the window under the pointer.
    virtual void ShowCursorUnderPointer(const Icon& cursor) = 0;
    // The desktop's bell.
    virtual void Beep() = 0;

    // Runs the event loop, with every message held, until done() holds, the deadline
    // has passed or a close of one of the program's windows has come; says whether
    // done() held. On the original platform nothing is dispatched while a call waits,
    // and what came meanwhile is taken in order afterwards.
    virtual bool WaitWithMessagesHeld(const std::function<bool()>& done,
                                      std::chrono::steady_clock::time_point deadline) = 0;
    // Whether a close of one of the program's windows waits to be taken: the call that
    // it ended is to give up, and no message box is shown before it.
    virtual bool CloseWaiting() = 0;
    // Runs the work now or, while messages are held or held ones are still to be taken,
    // behind them.
    virtual void DeliverInTurn(std::function<void()> work) = 0;

    // The program's own event loop, until the application quits; its result.
    virtual int RunEventLoop() = 0;
    virtual void SetApplicationName(const std::string& name) = 0;

protected:
    ~HostDriver() = default;
};

// The host's session for the program's process: while it lasts, the host is installed.
class HostSession {
public:
    virtual ~HostSession() = default;
};

// The host registers how it starts, when the program links it. argv0 is all the host is
// given of the command line; program begins its one-line notices. With no display to
// show windows on, the host says so in one line and ends the process with status 1.
using HostStarter = std::unique_ptr<HostSession> (*)(const char* argv0, const std::string& program);
void InstallHostStarter(HostStarter starter);
// Without a host registered (the core alone), no session and windows of no host's.
std::unique_ptr<HostSession> StartHost(const char* argv0, const std::string& program);

// The host starts before any window is made and stays for the program's life.
void InstallHostDriver(HostDriver* driver);
// Without a host (the core alone, in its own test) windows are made with none of their
// own and nothing is shown.
HostDriver& Driver();

} // namespace win32layer

// Where the message core ends and the window system begins. The core keeps the windows'
// state and delivers their messages; what only the window system can do (show a window,
// move it, paint, focus, run timers, post to the event loop) it asks of the host through
// these two interfaces. The Qt host implements them (qthost/); the core knows nothing
// of Qt. Starting the host and running its loops are the framework's, through
// qthost/program_start.h and host_api.h. Platform code only.
#pragma once

#include "core/system_menu.h"
#include "win32/dlgtemplate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win32host {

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
    // The default processing that needs the window system: a message that came from
    // the host's own event goes back to it; drawing, the system menu, the cursor.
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

protected:
    ~HostDriver() = default;
};

// The host starts before any window is made and stays for the program's life.
void InstallHostDriver(HostDriver* driver);
// Without a host (the core alone, in its own test) windows are made with none of their
// own and nothing is shown.
HostDriver& Driver();

} // namespace win32host

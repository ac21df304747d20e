// Posted messages: what the shell posts for a drop waits in one queue (the
// application's, behind messages held meanwhile) and is taken by one rule. A message
// whose window has gone is dropped: its handle finds no window, even when a new window
// has taken the old one's slot. Otherwise the message's pointer position becomes
// GetMessagePos's, the framework's pre-translation sees it, and the window's procedure
// gets it. What a message carries ends with it, delivered or dropped.
#include "core/window.h"
#include "win32/shellapi.h"

namespace {

// A WM_DROPFILES message carries its drop handle: whatever the handler did, the handle
// does not outlive the message.
void ReleaseCarried(const MSG& message)
{
    if (message.message == WM_DROPFILES)
        DragFinish(reinterpret_cast<HDROP>(message.wParam));
}

void Take(MSG message)
{
    if (win32layer::IsLive(message.hwnd)) {
        win32layer::SetCurrentMessagePos(message.pt);
        MSG translated = message;
        if (!win32layer::PreTranslate(&translated))
            SendMessageA(message.hwnd, message.message, message.wParam, message.lParam);
    }
    ReleaseCarried(message);
}

} // namespace

namespace win32layer {

void Post(const MSG& message)
{
    Driver().PostToQueue([message] { Take(message); });
}

} // namespace win32layer

// Stands in for the UI thread's message queue while a call on it waits: on the original
// platform nothing is dispatched then, and what came meanwhile (input, drops, the window
// manager's close, timers, posted messages, other controls' notices) waits in the queue
// and is taken in order afterwards. Here the wait runs Qt's event loop so that painting
// goes on (other panes' frames, the window's repaints), and everything else is held:
// Qt's input, close and timer events for the program's windows, as copies, and the
// layer's posted work. Held messages are taken once the waiting handler has returned, so
// that one the user gave during the wait is not lost to a message box the handler shows.
// A close of one of the program's windows is the exception: it ends the wait under way
// at once, and goes before anything the program would show meanwhile (see CloseWaiting),
// so that a program waiting on a call that never returns can still be closed. While a
// wait lasts, the pointer shows that the program is busy. The Qt host's own (the layer
// asks through HostDriver); Qt's event filter, event copies and override cursor.
#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace win32layer {

// Runs the event loop with every message held until done() holds, the deadline has
// passed or a close of one of the program's windows has come; says whether done() held.
bool WaitWithMessagesHeld(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

// Runs work now, or, while messages are held or held ones are still to be taken, behind
// them. Work whose context has gone by then is dropped.
void DeliverInTurn(QObject* context, std::function<void()> work);

// Whether a close of one of the program's windows waits to be taken: the call it ended
// is to give up, and no message box is shown before it.
bool CloseWaiting();

// Held messages are taken only when no delivery to a window procedure is under way,
// i.e. from the message loop itself: the core says when its last delivery has ended.
void ReleaseHeldWhenDue();

} // namespace win32layer

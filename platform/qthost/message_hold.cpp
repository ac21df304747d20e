// The held message queue (Qt: an application event filter, QEvent::clone, queued calls,
// the override cursor).
#include "qthost/message_hold.h"

#include "qthost/host.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <deque>
#include <memory>

namespace {

struct HeldMessage {
    QPointer<QObject> context;
    std::function<void()> work;
    QEvent::Type type = QEvent::None; // of a held Qt event; None for other work
    int timerId = 0;
};

// What a handler of the program would see: input, the window manager's close, timers.
bool IsHeldKind(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

class EventHold final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A wait longer than this shows the busy pointer: a local file loads in tens of
// milliseconds, and the pointer does not flicker for it.
constexpr std::chrono::milliseconds kBusyPointerAfter{200};

struct Queue {
    int waits = 0; // waits under way, nested
    int closesHeld = 0;
    bool releasing = false;
    bool releaseQueued = false;
    std::deque<HeldMessage> held;
    std::unique_ptr<EventHold> eventHold; // on the application while anything is held
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

// New messages go behind the held ones; while those are being taken, each runs as it
// comes, from inside the one being taken (as on the original platform).
bool Holding()
{
    const Queue& queue = TheQueue();
    return queue.waits > 0 || (!queue.held.empty() && !queue.releasing);
}

void KeepEventHoldWhileNeeded()
{
    Queue& queue = TheQueue();
    const bool needed = queue.waits > 0 || !queue.held.empty();
    if (needed && !queue.eventHold) {
        queue.eventHold = std::make_unique<EventHold>();
        qApp->installEventFilter(queue.eventHold.get());
    } else if (!needed && queue.eventHold) {
        queue.eventHold.reset();
    }
}

void Release()
{
    Queue& queue = TheQueue();
    queue.releaseQueued = false;
    // Due again when the wait or the delivery under way ends.
    if (queue.waits > 0 || win32layer::DeliveryUnderWay() || queue.releasing)
        return;
    queue.releasing = true;
    while (!queue.held.empty()) {
        HeldMessage message = std::move(queue.held.front());
        queue.held.pop_front();
        if (message.type == QEvent::Close)
            --queue.closesHeld;
        if (message.context)
            message.work();
    }
    queue.releasing = false;
    KeepEventHoldWhileNeeded();
}

void HoldEvent(QObject* receiver, QEvent* event)
{
    std::deque<HeldMessage>& held = TheQueue().held;
    const QEvent::Type type = event->type();
    const int timerId = type == QEvent::Timer ? static_cast<QTimerEvent*>(event)->timerId() : 0;
    // A timer that fired again while held fires once, as WM_TIMER does; of the pointer's
    // moves in a row only the last counts, as with WM_MOUSEMOVE.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (type == QEvent::Timer && it->type == type && it->context == receiver && it->timerId == timerId)
            return;
    }
    if (type == QEvent::MouseMove && !held.empty() && held.back().type == type && held.back().context == receiver)
        held.pop_back();
    if (type == QEvent::Close)
        ++TheQueue().closesHeld;
    std::shared_ptr<QEvent> copy(event->clone());
    held.push_back({receiver, [receiver, copy] { QCoreApplication::sendEvent(receiver, copy.get()); }, type, timerId});
    win32layer::ReleaseHeldWhenDue();
}

bool EventHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsHeldKind(event->type()) || !Holding() || !watched->isWidgetType())
        return false;
    // Only the program's own windows: a message box or menu Qt shows goes on working.
    if (!win32layer::FromWidget(static_cast<QWidget*>(watched)->window()))
        return false;
    HoldEvent(watched, event);
    // A close left accepted would take the window away now.
    event->ignore();
    return true;
}

} // namespace

namespace win32layer {

bool WaitWithMessagesHeld(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline)
{
    Queue& queue = TheQueue();
    ++queue.waits;
    KeepEventHoldWhileNeeded();
    // Wakes the loop at the deadline when nothing else does.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    deadlineTimer.start(std::max<std::chrono::milliseconds::rep>(0, remaining.count()));
    bool busyPointer = false;
    QTimer busyTimer;
    busyTimer.setSingleShot(true);
    QObject::connect(&busyTimer, &QTimer::timeout, [&busyPointer] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyPointer = true;
    });
    busyTimer.start(kBusyPointerAfter);
    bool finished = done();
    while (!finished && std::chrono::steady_clock::now() < deadline && !CloseWaiting()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        finished = done();
    }
    if (busyPointer)
        QApplication::restoreOverrideCursor();
    --queue.waits;
    win32layer::ReleaseHeldWhenDue();
    KeepEventHoldWhileNeeded();
    return finished;
}

bool CloseWaiting() { return TheQueue().closesHeld > 0; }

void DeliverInTurn(QObject* context, std::function<void()> work)
{
    if (!Holding()) {
        work();
        return;
    }
    TheQueue().held.push_back({context, std::move(work)});
    KeepEventHoldWhileNeeded();
    win32layer::ReleaseHeldWhenDue();
}

// Held messages are taken from the message loop, once nothing waits and no handler runs.
void ReleaseHeldWhenDue()
{
    Queue& queue = TheQueue();
    if (queue.waits > 0 || DeliveryUnderWay() || queue.releasing || queue.releaseQueued || queue.held.empty())
        return;
    queue.releaseQueued = true;
    QMetaObject::invokeMethod(qApp, &Release, Qt::QueuedConnection);
}

} // namespace win32layer

// Opening the engine's library in the background (std::thread; Qt for the first paint
// and for waking the waiting UI thread).
#include "mediactl/enginelibrary.h"

#include "mediactl/mediaengine.h"
#include "win32/message_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <mutex>
#include <thread>

namespace {

struct BackgroundLoad {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    bool finished = false;
    std::string error; // empty once the library is open
    int waits = 0;     // waits under way on the UI thread, to be woken when it finishes

    // A process that ends while the library is being opened waits for it (tens of
    // milliseconds): its libraries' constructors are running.
    ~BackgroundLoad()
    {
        if (thread.joinable())
            thread.join();
    }
};

BackgroundLoad& TheLoad()
{
    static BackgroundLoad load;
    return load;
}

void StartLoading()
{
    BackgroundLoad& load = TheLoad();
    std::lock_guard lock(load.mutex);
    if (load.started)
        return;
    load.started = true;
    load.thread = std::thread([&load] {
        std::string error;
        MediaEngine::LoadLibrary(&error);
        std::lock_guard lock(load.mutex);
        load.finished = true;
        load.error = std::move(error);
        if (load.waits > 0)
            QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    });
}

bool Finished()
{
    BackgroundLoad& load = TheLoad();
    std::lock_guard lock(load.mutex);
    return load.finished;
}

// Starts the load once the paint under way has reached the screen.
class FirstPaintWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(qApp, &StartLoading, Qt::QueuedConnection);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void LoadEngineLibraryAfterFirstPaint(QWidget* widget)
{
    {
        BackgroundLoad& load = TheLoad();
        std::lock_guard lock(load.mutex);
        if (load.started)
            return;
    }
    widget->installEventFilter(new FirstPaintWatch(widget));
}

bool WaitForEngineLibrary(std::chrono::steady_clock::time_point deadline, std::string* error)
{
    StartLoading();
    BackgroundLoad& load = TheLoad();
    if (!Finished()) {
        {
            std::lock_guard lock(load.mutex);
            ++load.waits;
        }
        win32host::WaitWithMessagesHeld(&Finished, deadline);
        std::lock_guard lock(load.mutex);
        --load.waits;
    }
    std::lock_guard lock(load.mutex);
    if (!load.finished)
        *error = "the media engine was not ready in time";
    else if (!load.error.empty())
        *error = load.error;
    return load.finished && load.error.empty();
}

// Starting the engine's opening of its library in the background (std::thread; Qt for
// the first paint).
#include "mediactl/enginepreload.h"

#include "mediactl/mediaengine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <mutex>
#include <string>
#include <thread>

namespace {

struct BackgroundLoad {
    std::mutex mutex;
    std::thread thread; // joinable once started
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

bool Started()
{
    BackgroundLoad& load = TheLoad();
    std::lock_guard lock(load.mutex);
    return load.thread.joinable();
}

void StartLoading()
{
    BackgroundLoad& load = TheLoad();
    std::lock_guard lock(load.mutex);
    if (load.thread.joinable())
        return;
    // What fails is said when a file is given to a pane: each engine made asks again.
    load.thread = std::thread([] {
        std::string error;
        MediaEngine::LoadLibrary(&error);
    });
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

void PreloadEngineAfterFirstPaint(QWidget* widget)
{
    if (!Started())
        widget->installEventFilter(new FirstPaintWatch(widget));
}

// Background destruction of media engines (std::thread; MediaEngine's destructor does
// the libmpv part).
#include "mediactl/enginereaper.h"

#include "mediactl/mediaengine.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace {
class EngineReaper {
public:
    // At exit: wait for every engine still being destroyed.
    ~EngineReaper()
    {
        std::lock_guard lock(m_mutex);
        for (Reaping& reaping : m_reapings)
            reaping.thread.join();
    }

    void Reap(std::unique_ptr<MediaEngine> engine)
    {
        std::lock_guard lock(m_mutex);
        JoinFinished();
        Reaping& reaping = m_reapings.emplace_back();
        reaping.thread = std::thread([engine = std::move(engine), &done = reaping.done]() mutable {
            engine.reset();
            done = true;
        });
    }

private:
    struct Reaping {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void JoinFinished()
    {
        m_reapings.remove_if([](Reaping& reaping) {
            if (!reaping.done)
                return false;
            reaping.thread.join();
            return true;
        });
    }

    std::mutex m_mutex;
    std::list<Reaping> m_reapings; // a list: each thread refers to its own element
};

EngineReaper g_reaper;
} // namespace

void ReapMediaEngine(std::unique_ptr<MediaEngine> engine)
{
    if (engine)
        g_reaper.Reap(std::move(engine));
}

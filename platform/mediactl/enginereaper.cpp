// Background destruction of media engines (std::thread, glibc's on_exit; MediaEngine's
// destructor does the libmpv part).
#include "mediactl/enginereaper.h"

#include "core/process_exit.h"
#include "mediactl/mediaengine.h"

#include <stdlib.h>

#include <list>
#include <mutex>
#include <thread>

namespace {
class EngineReaper {
public:
    ~EngineReaper()
    {
        // At exit the engines have gone already, or the process ended in EndAtExit.
        std::lock_guard lock(m_mutex);
        for (Reaping& reaping : m_reapings)
            reaping.thread.join();
    }

    void Reap(std::unique_ptr<MediaEngine> engine)
    {
        std::lock_guard lock(m_mutex);
        JoinFinished();
        if (!m_exitHandlerRegistered) {
            // Registered after every static object is made, so it runs before any goes.
            on_exit(&EngineReaper::EndAtExit, this);
            m_exitHandlerRegistered = true;
        }
        Reaping& reaping = m_reapings.emplace_back();
        reaping.thread = std::thread([this, engine = std::move(engine), &reaping]() mutable {
            engine.reset();
            std::lock_guard lock(m_mutex);
            reaping.done = true;
        });
    }

private:
    struct Reaping {
        std::thread thread;
        bool done = false;
    };

    // Engines still being destroyed when the program ends are not waited for. Their
    // teardown (mostly mpv's video chain, 30-70 ms at 1080p, once 200 ms) goes on while
    // the windows go; what is left of it is not worth waiting for: nothing is saved, and
    // the system takes back what the engines held, after the process has ended. So a
    // closed program ends at once, and one stuck in a library's teardown ends too.
    static void EndAtExit(int status, void* self)
    {
        auto* reaper = static_cast<EngineReaper*>(self);
        std::unique_lock lock(reaper->m_mutex);
        for (const Reaping& reaping : reaper->m_reapings) {
            if (!reaping.done) {
                // Ends now, without the static objects' teardown, which could run into
                // the engines' threads, and without waiting for their memory to go back.
                win32layer::ExitAheadOfReclaim(status);
            }
        }
    }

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
    bool m_exitHandlerRegistered = false;
};

EngineReaper g_reaper;
} // namespace

void ReapMediaEngine(std::unique_ptr<MediaEngine> engine)
{
    if (engine)
        g_reaper.Reap(std::move(engine));
}

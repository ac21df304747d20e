// The panes' one connection to the X server and their frames put together (xcb, xcb-shm).
#include "mediactl/x11framepresenter.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr std::uint8_t kDepth = 24;
// What the server copies of the largest frame before it turns to the next frame's strip.
constexpr std::size_t kStripBytes = 1024 * 1024;
// Render threads that show frames due at one moment wake within this of each other.
constexpr std::chrono::microseconds kGathering{1000};

bool ServerShares(xcb_connection_t* connection)
{
    xcb_shm_query_version_reply_t* reply =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool shares = reply != nullptr;
    std::free(reply);
    return shares;
}
} // namespace

X11FramePresenter* X11FramePresenter::Instance()
{
    // The display Qt itself connected to. Kept to the process's end: render threads may
    // still be putting frames as it ends.
    static X11FramePresenter* const presenter = []() -> X11FramePresenter* {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) || !ServerShares(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return new X11FramePresenter(connection);
    }();
    return presenter;
}

X11FramePresenter::X11FramePresenter(xcb_connection_t* connection)
    : m_connection(connection)
{
}

void X11FramePresenter::AddSurface()
{
    std::lock_guard lock(m_mutex);
    ++m_surfaces;
}

void X11FramePresenter::RemoveSurface()
{
    std::lock_guard lock(m_mutex);
    --m_surfaces;
    m_changed.notify_all();
}

void X11FramePresenter::Put(const Frame& frame)
{
    Waiting waiting{&frame};
    std::unique_lock lock(m_mutex);
    m_waiting.push_back(&waiting);
    if (m_gathering) {
        // Another render thread takes this frame with its own.
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return waiting.done; });
        return;
    }
    m_gathering = true;
    m_changed.wait_for(lock, kGathering, [this] { return static_cast<int>(m_waiting.size()) >= m_surfaces; });
    std::vector<Waiting*> batch;
    batch.swap(m_waiting);
    m_gathering = false;
    lock.unlock();
    std::vector<const Frame*> frames;
    for (const Waiting* each : batch)
        frames.push_back(each->frame);
    PutTogether(frames);
    lock.lock();
    for (Waiting* each : batch)
        each->done = true;
    m_changed.notify_all();
}

std::vector<X11FramePresenter::Strip> X11FramePresenter::StripsInTurn(const std::vector<const Frame*>& frames)
{
    // Each frame in as many strips as the largest one takes: the server then ends the
    // copies together, and a small picture does not change whole while a large one beside
    // it is still changing (a 2160p frame takes it milliseconds).
    int rounds = 1;
    for (const Frame* frame : frames) {
        const std::size_t bytes = static_cast<std::size_t>(frame->stridePixels) * 4u * frame->height;
        rounds = std::max(rounds, static_cast<int>((bytes + kStripBytes - 1) / kStripBytes));
    }
    std::vector<Strip> strips;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const int top = round * frames[i]->height / rounds;
            const int bottom = (round + 1) * frames[i]->height / rounds;
            if (bottom > top)
                strips.push_back({i, top, bottom - top});
        }
    }
    return strips;
}

void X11FramePresenter::PutTogether(const std::vector<const Frame*>& frames)
{
    for (const Strip& strip : StripsInTurn(frames)) {
        const Frame& frame = *frames[strip.frame];
        xcb_shm_put_image(m_connection, frame.window, frame.gc, static_cast<std::uint16_t>(frame.stridePixels),
                          static_cast<std::uint16_t>(frame.height), 0, static_cast<std::uint16_t>(strip.top),
                          static_cast<std::uint16_t>(frame.width), static_cast<std::uint16_t>(strip.height), 0,
                          static_cast<std::int16_t>(strip.top), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, /*send_event=*/0,
                          frame.segment, 0);
    }
    WaitForServer();
}

void X11FramePresenter::WaitForServer()
{
    // The server takes requests in order: once this one's answer is back, every copy out
    // of the segments is done and the next frames may be drawn into them. Errors (a window
    // already gone, as at a pane's close) are let go.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
}

/*
 * Turns the server's damage events into a timed record of the frame each pane shows. The
 * constructor subscribes to the events and reads the panes once itself; after that one thread, in
 * Run, takes all events and image replies off the connection, while callers only send requests or
 * wake it through two eventfds. The results and the read counters are shared under m_mutex. Watch
 * and NewPictures bracket a recording, and LookAway must be followed by LookAgain before the
 * results move on again.
 */
#include "bench/pane_pictures.h"

#include "bench/frame_code.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

namespace {

[[noreturn]] void Fail(const char* why)
{
    // Ends the whole benchmark, so callers need no error path of their own.
    std::fprintf(stderr, "vierro_bench: watching the panes: %s\n", why);
    std::exit(1);
}

} // namespace

PanePictures::PanePictures(std::uint32_t window, std::array<QRect, 4> panes)
    : m_connection(xcb_connect(nullptr, nullptr))
    , m_window(window)
    , m_panes(panes)
    , m_start(std::chrono::steady_clock::now())
{
    if (xcb_connection_has_error(m_connection))
        Fail("cannot reach the X server");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the X server has no DAMAGE extension");
    // The server assigns extension events their numbers at run time, so the code to compare with
    // is built from its base. The version query below has to come before any other DAMAGE request.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
    ReportDrawing();
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    m_readFd = eventfd(0, EFD_CLOEXEC);
    // No lock is needed yet: the thread that shares m_shown and the connection starts on the next
    // line.
    m_shown = ReadFrames();
    m_thread = std::thread([this] { Run(); });
    // By its name the benchmark's table of threads tells it apart from the program's.
    pthread_setname_np(m_thread.native_handle(), "pane watch");
    if (pthread_getcpuclockid(m_thread.native_handle(), &m_cpuClock) != 0)
        Fail("cannot read the watching thread's CPU time");
}

PanePictures::~PanePictures()
{
    const std::uint64_t one = 1;
    if (write(m_stopFd, &one, sizeof one) != sizeof one)
        std::perror("vierro_bench: stopping the panes' watch");
    // The thread uses both descriptors and the connection, so it has to end before they are
    // closed.
    m_thread.join();
    close(m_stopFd);
    close(m_readFd);
    xcb_disconnect(m_connection);
}

double PanePictures::Now() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

std::array<int, 4> PanePictures::Shown()
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

double PanePictures::LastChange()
{
    std::lock_guard lock(m_mutex);
    return m_lastChange;
}

void PanePictures::Watch()
{
    std::lock_guard lock(m_mutex);
    // The frames on show at this moment are not noted: Run compares with m_shown, which stays as
    // it is.
    m_new = {};
    m_watching = true;
}

PanePictures::Pictures PanePictures::NewPictures()
{
    std::lock_guard lock(m_mutex);
    m_watching = false;
    return m_new;
}

void PanePictures::ReportDrawing()
{
    m_damage = xcb_generate_id(m_connection);
    // An event for each rectangle drawn (since the damage was last taken away): read
    // back only once one reaches a pane's code, as a pane's frame comes in strips, top
    // first, so that the watch's own work on the server stays a read a frame.
    xcb_damage_create(m_connection, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
    xcb_flush(m_connection);
}

void PanePictures::LookAway()
{
    xcb_damage_destroy(m_connection, m_damage);
    xcb_flush(m_connection);
}

void PanePictures::LookAgain()
{
    ReportDrawing();
    // The watch's thread reads: a read here could take the server's events off the
    // connection while that thread sleeps, and it would never see them.
    std::unique_lock lock(m_mutex);
    // Counted before the wake-up, so the thread finds the request when it looks. If this is the
    // fifth request, the wait ends once m_readsDone reaches 5, which only a read begun after the
    // request can bring about.
    const long asked = ++m_readsAsked;
    const std::uint64_t one = 1;
    if (write(m_readFd, &one, sizeof one) != sizeof one)
        Fail("cannot wake the panes' watch");
    m_readDone.wait(lock, [&] { return m_readsDone >= asked; });
}

double PanePictures::CpuSeconds() const
{
    timespec spent{};
    if (clock_gettime(m_cpuClock, &spent) != 0)
        Fail("cannot read the watching thread's CPU time");
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

bool PanePictures::ReachesACode(const QRect& drawn) const
{
    // QRect's bottom() is the last row inside, hence the + 1: a pane with rows 0 to 359 has its
    // code in rows 344 to 359, 14 * 16 = 224 pixels wide.
    for (const QRect& pane : m_panes)
        if (drawn.intersects(
                QRect(pane.left(), pane.bottom() + 1 - frame_code::kBlock, frame_code::kWidth, frame_code::kBlock)))
            return true;
    return false;
}

std::array<int, 4> PanePictures::ReadFrames()
{
    std::array<xcb_get_image_cookie_t, 4> asked{};
    // All four requests go out before the first reply is awaited, so the panes cost one round
    // trip, not four. The row is the blocks' middle: 352 for a pane ending at row 359.
    for (size_t i = 0; i < 4; ++i) {
        const QRect& pane = m_panes[i];
        asked[i] =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, static_cast<int16_t>(pane.left()),
                          static_cast<int16_t>(pane.bottom() + 1 - frame_code::kBlock / 2), frame_code::kWidth, 1, ~0u);
    }
    std::array<int, 4> frames{};
    for (size_t i = 0; i < 4; ++i) {
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> row(
            xcb_get_image_reply(m_connection, asked[i], nullptr), &std::free);
        frames[i] = -1;
        // A pane partly off the screen makes the server refuse the image; the null reply leaves
        // -1. A full row is 224 * 4 = 896 bytes.
        if (row && xcb_get_image_data_length(row.get()) >= frame_code::kWidth * 4) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(row.get()));
            frames[i] = frame_code::Decode(pixels).value_or(-1);
        }
    }
    return frames;
}

void PanePictures::Run()
{
    const int xFd = xcb_get_file_descriptor(m_connection);
    bool readAsked = false; // by LookAgain, as the last wait ended
    for (;;) {
        // Reading replies may have queued events already: they are taken before waiting.
        bool drawn = false;
        bool damaged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The mask drops the bit that marks events sent by other clients. Errors arrive here
            // too, with type 0, and are just freed.
            if ((event->response_type & 0x7f) == m_damageEvent) {
                const xcb_rectangle_t& area = reinterpret_cast<const xcb_damage_notify_event_t*>(event)->area;
                drawn |= ReachesACode(QRect(area.x, area.y, area.width, area.height));
                damaged = true;
            }
            std::free(event);
        }
        // What is drawn again where it was drawn before is told again.
        if (damaged) {
            // Comes before the read: drawing after this point raises a new event, whereas clearing
            // after the read could wipe out drawing that nobody had looked at.
            xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_connection);
        }
        if (xcb_connection_has_error(m_connection))
            Fail("the connection to the X server broke");
        // Reading the eventfd sets it back to zero, so several requests made meanwhile are served
        // by one read.
        if (std::exchange(readAsked, false)) {
            std::uint64_t count = 0;
            if (read(m_readFd, &count, sizeof count) != sizeof count)
                Fail("cannot read what the panes' watch was asked");
            drawn = true;
        }
        if (drawn) {
            long reading = 0;
            {
                std::lock_guard lock(m_mutex);
                // Noted before the read, so a request that arrives during it is not counted as
                // done and gets a read of its own.
                reading = m_readsAsked;
            }
            // Taken before the read, so the round trip to the server does not delay the time
            // noted.
            const double now = Now();
            const std::array<int, 4> frames = ReadFrames();
            std::lock_guard lock(m_mutex);
            m_readsDone = reading;
            m_readDone.notify_all();
            for (size_t i = 0; i < 4; ++i) {
                // An unreadable pane is not noted as a picture but does replace m_shown and count
                // as a change: 7, -1, 7 notes the second 7 again.
                if (m_watching && frames[i] >= 0 && frames[i] != m_shown[i])
                    m_new[i].push_back({now, frames[i]});
                if (frames[i] != m_shown[i])
                    m_lastChange = now;
                m_shown[i] = frames[i];
            }
            continue;
        }
        pollfd waits[] = {{xFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}, {m_readFd, POLLIN, 0}};
        // Stopping goes before a pending read; a request seen here is served on the next round,
        // after the queued events.
        if (poll(waits, 3, -1) < 0 || (waits[1].revents & POLLIN))
            return;
        readAsked = (waits[2].revents & POLLIN) != 0;
    }
}

// Pings a window as a window manager does (_NET_WM_PING) and times the answers: while a
// window answers, the window manager takes its program for alive; one that does not is
// offered to be killed.
//
//   ping_probe --window ID [--every MS] [--seconds S]
//
// Sends a ping every MS milliseconds (20 by default) until S seconds have passed (60 by
// default), the window has gone, or the probe is ended (SIGTERM, SIGINT); then prints
// "longest_unanswered_ms N": the longest time a ping waited for its answer, one still
// unanswered at the end counted up to then, and "unanswered_over_100ms N": how many
// pings waited longer than 100 ms. Exits 0, or 2 on misuse.
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) { g_stop = 1; }

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool WindowExists(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

long Milliseconds(Clock::duration duration)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

} // namespace

int main(int argc, char** argv)
{
    xcb_window_t window = 0;
    long everyMs = 20;
    double seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--window")
            window = static_cast<xcb_window_t>(std::strtoul(argv[i + 1], nullptr, 0));
        else if (option == "--every")
            everyMs = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seconds")
            seconds = std::strtod(argv[i + 1], nullptr);
        else
            return std::fprintf(stderr, "unknown option %s\n", argv[i]), 2;
    }
    if (!window || everyMs <= 0)
        return std::fprintf(stderr, "usage: ping_probe --window ID [--every MS] [--seconds S]\n"), 2;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return std::fprintf(stderr, "cannot open the display\n"), 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The answers go to the root window, for the window manager (which redirects the
    // root's children). Qt sends its answers to those that watch the root itself, others
    // to those that watch its children, as the window manager standard has it.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");

    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::map<std::uint32_t, Clock::time_point> pending; // by the ping's serial
    std::uint32_t serial = 1;
    Clock::duration longest{};
    int overLimit = 0;
    Clock::time_point nextPing = Clock::now();
    while (!g_stop && Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        if (now >= nextPing) {
            if (!WindowExists(connection, window))
                break;
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = serial;
            event.data.data32[2] = window;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            xcb_flush(connection);
            pending[serial++] = now;
            nextPing = now + std::chrono::milliseconds(everyMs);
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::max<long>(1, Milliseconds(nextPing - Clock::now()))));
        while (xcb_generic_event_t* generic = xcb_poll_for_event(connection)) {
            if ((generic->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(generic);
                const auto it = pending.find(answer->data.data32[1]);
                if (answer->window == root && answer->data.data32[0] == ping && it != pending.end()) {
                    const Clock::duration waited = Clock::now() - it->second;
                    longest = std::max(longest, waited);
                    overLimit += waited > std::chrono::milliseconds(100);
                    pending.erase(it);
                }
            }
            std::free(generic);
        }
        if (xcb_connection_has_error(connection))
            break;
    }
    const Clock::time_point stopped = Clock::now();
    for (const auto& [ignored, sent] : pending) {
        longest = std::max(longest, stopped - sent);
        overLimit += stopped - sent > std::chrono::milliseconds(100);
    }
    std::printf("longest_unanswered_ms %ld\nunanswered_over_100ms %d\n", Milliseconds(longest), overLimit);
    xcb_disconnect(connection);
    return 0;
}

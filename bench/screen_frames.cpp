// For the benchmark's engine alone (mpv_players.py): which frame of its clip each of
// four windows on the screen shows, read back from the X server as the driver reads
// Vierro's panes (pane_pictures.h), and when each came to a given frame, on the system's
// monotonic clock, so that a command sent to four players can be timed to the picture.
// Usage: screen_frames X,Y,W,H X,Y,W,H X,Y,W,H X,Y,W,H   (under $DISPLAY: the windows'
// rectangles on the root window, each showing its clip at 1:1). Prints clock_ms=... (the
// watch's clock on the monotonic one) and then answers a command a line on stdin:
//   watch                     notes each new frame from now on; answers "ok"
//   until F0 F1 F2 F3 MS      waits until the four show these frames (MS at most) and
//                             answers "at T0 T1 T2 T3": when each first showed its
//                             frame since the watch, in ms on the monotonic clock (-1:
//                             never); the watch ends
//   shown                     answers "shown F0 F1 F2 F3 LAST": the frames now, and when
//                             one last changed (monotonic ms)
#include "bench/pane_pictures.h"

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "screen_frames: %s\n", why.c_str());
    std::exit(1);
}

double MonotonicMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint32_t RootWindow()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot reach the X server");
    const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        Fail("usage: screen_frames X,Y,W,H X,Y,W,H X,Y,W,H X,Y,W,H");
    std::array<QRect, 4> windows;
    for (size_t i = 0; i < 4; ++i) {
        int x = 0, y = 0, width = 0, height = 0;
        if (std::sscanf(argv[i + 1], "%d,%d,%d,%d", &x, &y, &width, &height) != 4)
            Fail(std::string("not a rectangle: ") + argv[i + 1]);
        windows[i] = QRect(x, y, width, height);
    }
    PanePictures pictures(RootWindow(), windows);
    const double clock = MonotonicMs() - pictures.Now();
    std::printf("clock_ms=%.3f\n", clock);
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream command(line);
        std::string verb;
        command >> verb;
        if (verb == "watch") {
            pictures.Watch();
            std::printf("ok\n");
        } else if (verb == "until") {
            std::array<int, 4> wanted{};
            double most = 0;
            command >> wanted[0] >> wanted[1] >> wanted[2] >> wanted[3] >> most;
            // Polled: the time taken comes from the watch's own notes, not from this.
            const double from = pictures.Now();
            while (pictures.Shown() != wanted && pictures.Now() - from < most)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const PanePictures::Pictures shown = pictures.NewPictures();
            std::printf("at");
            for (size_t i = 0; i < 4; ++i) {
                double at = -1;
                for (const PanePictures::Picture& picture : shown[i])
                    if (picture.frame == wanted[i]) {
                        at = clock + picture.ms;
                        break;
                    }
                std::printf(" %.3f", at);
            }
            std::printf("\n");
        } else if (verb == "shown") {
            const std::array<int, 4> frames = pictures.Shown();
            std::printf("shown %d %d %d %d %.3f\n", frames[0], frames[1], frames[2], frames[3],
                        clock + pictures.LastChange());
        } else {
            Fail("no such command: " + line);
        }
        std::fflush(stdout);
    }
    return 0;
}

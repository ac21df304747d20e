// Watches, from the X server's side, which frame of its clip each of the four panes
// shows, and since when, on one clock. Every clip carries its frame number in a row of
// blocks along its bottom left edge (frame_code.h); each time the server reports the
// window drawn (the DAMAGE extension, which counts drawing into child windows too), a
// thread of its own, on a connection of its own, reads that row of each pane back and
// decodes it. So a repaint of the same frame (a new play state, say) is never taken for
// a new one, whichever way the program puts its frames on the screen, and the watching
// neither runs on the UI thread nor adds to its work. xcb.
#pragma once

#include <QRect>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

class PanePictures {
public:
    struct Picture {
        double ms; // on the watch's clock
        int frame; // the clip's frame number
    };
    using Pictures = std::array<std::vector<Picture>, 4>;

    // The window and the panes' rectangles in it; each pane shows its clip at 1:1.
    PanePictures(std::uint32_t window, std::array<QRect, 4> panes);
    ~PanePictures();
    PanePictures(const PanePictures&) = delete;
    PanePictures& operator=(const PanePictures&) = delete;

    // Milliseconds on the watch's clock.
    double Now() const;
    // The frame each pane showed when the window was last drawn; -1 where none could be
    // read (no clip, or not all of the pane on the screen).
    std::array<int, 4> Shown();
    // When, on the watch's clock, a pane last showed another frame than before.
    double LastChange();
    // From now on, notes each new frame a pane shows.
    void Watch();
    // The new frames each pane showed since Watch, in order; the watch ends.
    Pictures NewPictures();
    // The server stops telling of what is drawn, so that a stretch measured for CPU (the
    // server's counts with the program's) carries nothing of the watch's; Shown and
    // LastChange stand still meanwhile.
    void LookAway();
    // The server tells of what is drawn again, and what the panes show is read afresh.
    void LookAgain();
    // CPU seconds the watching thread has taken, for what it adds to the process.
    double CpuSeconds() const;

private:
    void Run();
    // Reads back the frame each pane shows now.
    std::array<int, 4> ReadFrames();
    // Asks the server to tell of each rectangle drawn.
    void ReportDrawing();
    // Whether the drawing reached a pane's frame code.
    bool ReachesACode(const QRect& drawn) const;

    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    std::array<QRect, 4> m_panes;
    std::atomic<std::uint32_t> m_damage = 0; // set again by LookAgain, while the thread runs
    std::uint8_t m_damageEvent = 0;
    int m_stopFd = -1;
    int m_readFd = -1; // LookAgain's asking the thread for a read
    std::chrono::steady_clock::time_point m_start;

    std::mutex m_mutex;
    std::array<int, 4> m_shown{-1, -1, -1, -1};
    double m_lastChange = 0;
    bool m_watching = false;
    Pictures m_new;
    long m_readsAsked = 0;
    long m_readsDone = 0;
    std::condition_variable m_readDone;

    std::thread m_thread;
    clockid_t m_cpuClock{};
};

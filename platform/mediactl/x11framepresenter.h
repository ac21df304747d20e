// Puts the panes' frames on the screen, on one connection to the X server for all of
// them. The server copies one request whole before it takes the next, so four frames due
// at one moment, sent one after another, would change the four pictures one after
// another (a 1080p frame takes it about a millisecond to copy). Frames put at about the
// same moment go out together instead, in strips that take turns, with one wait for the
// server: the four pictures change together. Called on the render threads; xcb, MIT-SHM.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct xcb_connection_t;

class X11FramePresenter {
public:
    // A frame in a segment the presenter's connection has attached.
    struct Frame {
        std::uint32_t window = 0;
        std::uint32_t gc = 0;
        std::uint32_t segment = 0;
        int stridePixels = 0;
        int width = 0;
        int height = 0;
    };

    // The process's presenter, on the display Qt uses; null when there is no X server
    // that shares memory with us (a remote display). Made on first use, never destroyed.
    static X11FramePresenter* Instance();

    xcb_connection_t* Connection() const { return m_connection; }
    // A surface that will put frames; while as many as there are have theirs waiting, the
    // frames go out at once.
    void AddSurface();
    void RemoveSurface();
    // Copies the frame into its window, with the frames the other surfaces put meanwhile,
    // and returns once the server has done so.
    void Put(const Frame& frame);
    // Returns once the server has taken every request sent so far.
    void WaitForServer();

    // One copy request: rows [top, top + height) of the frame'th frame.
    struct Strip {
        std::size_t frame;
        int top;
        int height;
    };
    // The requests that put these frames together, in the order they go out.
    static std::vector<Strip> StripsInTurn(const std::vector<const Frame*>& frames);

private:
    struct Waiting {
        const Frame* frame;
        bool done = false;
    };

    explicit X11FramePresenter(xcb_connection_t* connection);
    void PutTogether(const std::vector<const Frame*>& frames);

    xcb_connection_t* m_connection;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_surfaces = 0;
    // The frames waiting to go out; while one render thread gathers them, the others
    // wait for it to have put theirs.
    std::vector<Waiting*> m_waiting;
    bool m_gathering = false;
};

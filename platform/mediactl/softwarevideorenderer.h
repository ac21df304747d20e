// Stands in for the Media Player control's drawing surface: libmpv's software renderer
// (through MediaEngine) run on a thread of its own, so decoding and converting never
// hold up the UI thread. A frame is drawn only once the last one has been shown: one the
// screen would have no time for is never converted. The engine hands frames over ahead
// of time; each is converted at once and shown when it is due. Called on the UI thread;
// uses std::thread and Qt's QSize only.
#pragma once

#include "mediactl/framesurface.h"

#include <QSize>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class MediaEngine;

class SoftwareVideoRenderer {
public:
    // Frames are passed over until a surface is given.
    explicit SoftwareVideoRenderer(MediaEngine& engine);
    // Stops drawing: joins the render thread, which unhooks the engine's update callback
    // on its way out. Once it returns no frame is shown any more.
    ~SoftwareVideoRenderer();
    // Asks the render thread to stop after the frame under way, without waiting for it:
    // renderers stopped together finish their frames side by side.
    void Stop();

    // Frames go to this surface from now on, starting with the current one.
    void SetSurface(std::unique_ptr<FrameSurface> surface);
    // The size frames are drawn at from now on: the picture area's size.
    void SetTargetSize(QSize size);
    // The last frame handed to the UI thread has been painted, or let go unpainted: the
    // next one may be drawn. Until then frames that come are passed over, not converted.
    void FrameShown();
    // Frames are passed over from now on (a file is loading, or none is loaded), until
    // Release, which draws the frame the engine is at.
    void Hold();
    void Release();
    // The picture goes black until the next frame drawn.
    void Clear();
    // The window lost its picture: it is drawn again.
    void Exposed();
    // The next new frame the engine times is shown at firstFrame, and each after it as
    // long after that as the engine times it: the picture keeps to the control's own
    // timeline, not to the moment the engine happened to start.
    void StartAt(std::chrono::steady_clock::time_point firstFrame);
    // Frames are shown when the engine times them.
    void FollowEngine();

private:
    void Run();
    void Request(bool SoftwareVideoRenderer::*flag);
    // Converts the current frame into the surface's buffer; false if nothing could be
    // drawn.
    bool Draw(QSize size);
    // When a frame the engine times for then is to be shown (now for one it does not).
    std::chrono::steady_clock::time_point ShowTime(std::optional<std::chrono::steady_clock::time_point> due);
    // Waits until then, unless the renderer is told to stop or hold first; says whether
    // the frame is still to be shown.
    bool WaitUntil(std::chrono::steady_clock::time_point when);

    MediaEngine& m_engine;
    std::unique_ptr<FrameSurface> m_newSurface; // under m_mutex
    std::unique_ptr<FrameSurface> m_surface;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // What the render thread is asked to do, under m_mutex.
    bool m_updatePending = false;
    bool m_sizeChanged = false;
    bool m_shown = false;
    bool m_holdChanged = false;
    bool m_held = false;
    bool m_clear = false;
    bool m_exposed = false;
    bool m_stopping = false;
    QSize m_targetSize;
    // The timeline StartAt gave: how much later than the engine times it a frame is
    // shown, once the first new frame has set it.
    std::optional<std::chrono::steady_clock::time_point> m_firstFrameAt;
    std::chrono::steady_clock::duration m_showDelay{};
    // Render thread only.
    bool m_awaitingShow = false;
    bool m_passedOver = false; // a frame came while the last one was being shown, or held
    bool m_failureReported = false;
    std::thread m_thread;
};

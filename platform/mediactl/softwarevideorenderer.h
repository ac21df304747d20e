// Stands in for the Media Player control's drawing surface: libmpv's software renderer
// (through MediaEngine) run on a thread of its own, so decoding and converting never
// hold up the UI thread. A frame is drawn only once the last one has been shown: one the
// screen would have no time for is never converted. Uses std::thread.
#pragma once

#include "mediactl/framesurface.h"
#include "mediactl/videorenderer.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MediaEngine;

class SoftwareVideoRenderer final : public VideoRenderer {
public:
    // Frames are passed over until a surface is given.
    explicit SoftwareVideoRenderer(MediaEngine& engine);
    // Joins the render thread, which unhooks the engine's update callback on its way out.
    ~SoftwareVideoRenderer() override;

    // Frames go to this surface from now on, starting with the current one.
    void SetSurface(std::unique_ptr<FrameSurface> surface);
    void SetTargetSize(QSize size) override;
    void FrameShown() override;
    void Hold() override;
    void Release() override;
    void Clear() override;
    void Exposed() override;

private:
    void Run();
    void Request(bool SoftwareVideoRenderer::*flag);
    // Converts the current frame and shows it; false if nothing could be drawn.
    bool Draw(QSize size);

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
    // Render thread only.
    bool m_awaitingShow = false;
    bool m_passedOver = false; // a frame came while the last one was being shown, or held
    bool m_failureReported = false;
    std::thread m_thread;
};

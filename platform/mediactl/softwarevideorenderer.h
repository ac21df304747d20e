// Stands in for the Media Player control's drawing surface: libmpv's software renderer
// (through MediaEngine) run on a thread of its own, so decoding and scaling never hold
// up the UI thread. Frames are bgr0 in 64-byte aligned rows, wrapped as
// QImage::Format_RGB32 without conversion. A frame is drawn only once the last one has
// been shown: one the UI thread would have no time to paint is never converted.
// Uses std::thread and QImage.
#pragma once

#include "mediactl/framebufferpool.h"
#include "mediactl/videorenderer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class MediaEngine;

class SoftwareVideoRenderer final : public VideoRenderer {
public:
    SoftwareVideoRenderer(MediaEngine& engine, FrameSink sink);
    // Joins the render thread, which unhooks the engine's update callback on its way out.
    ~SoftwareVideoRenderer() override;

    void SetTargetSize(QSize size) override;
    void FrameShown() override;

private:
    void Run();
    void Wake();
    QImage Draw(QSize size);

    MediaEngine& m_engine;
    FrameSink m_sink;
    std::shared_ptr<FrameBufferPool> m_pool;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_updatePending = false;
    bool m_sizeChanged = false;
    bool m_shown = false;
    bool m_stopping = false;
    // Render thread only.
    bool m_awaitingShow = false;
    bool m_passedOver = false; // a frame came while the last one was being shown
    bool m_failureReported = false;
    QSize m_targetSize;
    std::thread m_thread;
};

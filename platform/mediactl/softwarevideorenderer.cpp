// The render thread of the Media Player control (std::thread, QImage; the engine calls
// go through MediaEngine).
#include "mediactl/softwarevideorenderer.h"

#include "mediactl/mediaengine.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

namespace {
// mpv's software scaler takes its fast path only on 64-byte aligned rows.
constexpr std::size_t kRowAlignment = FrameBufferPool::kAlignment;
constexpr int kBytesPerPixel = 4;

// What a frame's QImage gives back when the last copy of it goes.
struct PooledPixels {
    std::shared_ptr<FrameBufferPool> pool;
    void* pixels;
    std::size_t bytes;
};

void ReturnPixels(void* info)
{
    auto* pooled = static_cast<PooledPixels*>(info);
    pooled->pool->Give(pooled->pixels, pooled->bytes);
    delete pooled;
}
} // namespace

SoftwareVideoRenderer::SoftwareVideoRenderer(MediaEngine& engine, FrameSink sink)
    : m_engine(engine), m_sink(std::move(sink)), m_pool(FrameBufferPool::Create()), m_thread([this] { Run(); })
{
}

SoftwareVideoRenderer::~SoftwareVideoRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SoftwareVideoRenderer::SetTargetSize(QSize size)
{
    {
        std::lock_guard lock(m_mutex);
        if (size == m_targetSize)
            return;
        m_targetSize = size;
        m_sizeChanged = true;
    }
    m_wake.notify_one();
}

void SoftwareVideoRenderer::FrameShown()
{
    {
        std::lock_guard lock(m_mutex);
        m_shown = true;
    }
    m_wake.notify_one();
}

void SoftwareVideoRenderer::Wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_updatePending = true;
    }
    m_wake.notify_one();
}

void SoftwareVideoRenderer::Run()
{
    // Every render context call happens on this thread, so they never overlap.
    m_engine.SetRenderUpdateCallback([this] { Wake(); });
    for (;;) {
        QSize size;
        bool sizeChanged = false, updated = false, shown = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_updatePending || m_sizeChanged || m_shown; });
            if (m_stopping)
                break;
            sizeChanged = std::exchange(m_sizeChanged, false);
            updated = std::exchange(m_updatePending, false);
            shown = std::exchange(m_shown, false);
            size = m_targetSize;
        }
        if (shown)
            m_awaitingShow = false;
        const bool newFrame = updated && m_engine.RenderHasNewFrame();
        if (newFrame && m_awaitingShow && !sizeChanged) {
            // mpv goes on to the next frame without this one being converted.
            m_engine.SkipFrame();
            m_passedOver = true;
            continue;
        }
        // A frame passed over is drawn as soon as the one before it has been shown, so a
        // pane coming to rest shows its last frame, not the one before.
        const bool catchUp = shown && std::exchange(m_passedOver, false);
        if ((newFrame || sizeChanged || catchUp) && !size.isEmpty()) {
            QImage frame = Draw(size);
            if (!frame.isNull()) {
                m_awaitingShow = true;
                m_sink(std::move(frame));
            }
        }
    }
    m_engine.SetRenderUpdateCallback(nullptr);
}

QImage SoftwareVideoRenderer::Draw(QSize size)
{
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * kBytesPerPixel;
    const std::size_t stride = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const std::size_t bytes = stride * size.height();
    void* pixels = m_pool->Take(bytes);
    if (!pixels)
        return {};
    if (const std::string failure = m_engine.RenderSoftware(size.width(), size.height(), stride, pixels);
        !failure.empty()) {
        m_pool->Give(pixels, bytes);
        // The pane keeps its last picture; said once, as it would repeat every frame.
        if (!std::exchange(m_failureReported, true))
            std::fprintf(stderr, "%s: a video frame could not be drawn (%s)\n", program_invocation_short_name,
                         failure.c_str());
        return {};
    }
    // bgr0 in memory is what Format_RGB32 is on a little-endian machine.
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(),
                  static_cast<qsizetype>(stride), QImage::Format_RGB32, &ReturnPixels,
                  new PooledPixels{m_pool, pixels, bytes});
}

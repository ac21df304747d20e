// The render thread of the Media Player control (std::thread, named through pthread; the
// engine calls go through MediaEngine, the showing through a FrameSurface).
#include "mediactl/softwarevideorenderer.h"

#include "mediactl/mediaengine.h"

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

SoftwareVideoRenderer::SoftwareVideoRenderer(MediaEngine& engine)
    : m_engine(engine)
    , m_thread([this] { Run(); })
{
}

void SoftwareVideoRenderer::SetSurface(std::unique_ptr<FrameSurface> surface)
{
    {
        std::lock_guard lock(m_mutex);
        m_newSurface = std::move(surface);
    }
    m_wake.notify_one();
}

SoftwareVideoRenderer::~SoftwareVideoRenderer()
{
    Stop();
    m_thread.join();
}

void SoftwareVideoRenderer::Stop() { Request(&SoftwareVideoRenderer::m_stopping); }

void SoftwareVideoRenderer::Request(bool SoftwareVideoRenderer::*flag)
{
    {
        std::lock_guard lock(m_mutex);
        this->*flag = true;
    }
    m_wake.notify_one();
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

void SoftwareVideoRenderer::FrameShown() { Request(&SoftwareVideoRenderer::m_shown); }
void SoftwareVideoRenderer::Clear() { Request(&SoftwareVideoRenderer::m_clear); }
void SoftwareVideoRenderer::Exposed() { Request(&SoftwareVideoRenderer::m_exposed); }

void SoftwareVideoRenderer::StartAt(std::chrono::steady_clock::time_point firstFrame)
{
    std::lock_guard lock(m_mutex);
    m_firstFrameAt = firstFrame;
}

void SoftwareVideoRenderer::FollowEngine()
{
    std::lock_guard lock(m_mutex);
    m_firstFrameAt.reset();
    m_showDelay = {};
}

void SoftwareVideoRenderer::Hold()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
        m_holdChanged = true;
    }
    m_wake.notify_one();
}

void SoftwareVideoRenderer::Release()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_holdChanged = true;
    }
    m_wake.notify_one();
}

void SoftwareVideoRenderer::Run()
{
    // Named, so that a profile or a look at the process's threads tells it from the
    // engine's own.
    pthread_setname_np(pthread_self(), "pane render");
    // Every render context call happens on this thread, so they never overlap.
    m_engine.SetRenderUpdateCallback([this] { Request(&SoftwareVideoRenderer::m_updatePending); });
    for (;;) {
        QSize size;
        bool sizeChanged, updated, shown, released, held, clear, exposed;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] {
                return m_stopping || m_updatePending || m_sizeChanged || m_shown || m_holdChanged || m_clear ||
                       m_exposed || m_newSurface;
            });
            if (m_stopping)
                break;
            sizeChanged = std::exchange(m_sizeChanged, false);
            updated = std::exchange(m_updatePending, false);
            shown = std::exchange(m_shown, false);
            released = std::exchange(m_holdChanged, false) && !m_held;
            held = m_held;
            clear = std::exchange(m_clear, false);
            exposed = std::exchange(m_exposed, false);
            size = m_targetSize;
            if (m_newSurface) {
                m_surface = std::move(m_newSurface);
                m_awaitingShow = false;
                sizeChanged = true; // draws the current frame on it
            }
        }
        if (!m_surface) {
            if (updated && m_engine.RenderHasNewFrame())
                m_engine.SkipFrame();
            continue;
        }
        if (shown)
            m_awaitingShow = false;
        if (clear)
            m_surface->Clear();
        const bool newFrame = updated && m_engine.RenderHasNewFrame();
        if (held || (newFrame && m_awaitingShow && !sizeChanged)) {
            // mpv goes on to the next frame without this one being converted.
            if (newFrame) {
                m_engine.SkipFrame();
                m_passedOver = true;
            }
            if (exposed && !held)
                m_surface->ShowAgain();
            continue;
        }
        // A frame passed over is drawn as soon as the one before it has been shown, so a
        // pane coming to rest shows its last frame, not the one before.
        const bool catchUp = (shown || released) && std::exchange(m_passedOver, false);
        bool drawn = false;
        if ((newFrame || sizeChanged || catchUp || released) && !size.isEmpty()) {
            // Asked before the frame is drawn: the engine tells of the next one.
            const std::optional<std::chrono::steady_clock::time_point> due =
                newFrame ? m_engine.NextFrameDue() : std::nullopt;
            if (Draw(size)) {
                if (WaitUntil(ShowTime(due))) {
                    m_awaitingShow = m_surface->Show(size) == FrameSurface::Shown::WhenPainted;
                    drawn = true;
                } else {
                    m_surface->Discard();
                }
            }
        }
        if (exposed && !drawn)
            m_surface->ShowAgain();
    }
    m_engine.SetRenderUpdateCallback(nullptr);
}

std::chrono::steady_clock::time_point
SoftwareVideoRenderer::ShowTime(std::optional<std::chrono::steady_clock::time_point> due)
{
    if (!due)
        return std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    if (m_firstFrameAt)
        m_showDelay = *std::exchange(m_firstFrameAt, std::nullopt) - *due;
    return *due + m_showDelay;
}

bool SoftwareVideoRenderer::WaitUntil(std::chrono::steady_clock::time_point when)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_until(lock, when, [this] { return m_stopping || (m_holdChanged && m_held); });
    return !m_stopping && !m_held;
}

bool SoftwareVideoRenderer::Draw(QSize size)
{
    const FrameSurface::Buffer buffer = m_surface->Take(size);
    if (!buffer.pixels)
        return false;
    if (const std::string failure = m_engine.RenderSoftware(size.width(), size.height(), buffer.stride, buffer.pixels);
        !failure.empty()) {
        m_surface->Discard();
        // The pane keeps its last picture; said once, as it would repeat every frame.
        if (!std::exchange(m_failureReported, true))
            std::fprintf(stderr, "%s: a video frame could not be drawn (%s)\n", program_invocation_short_name,
                         failure.c_str());
        return false;
    }
    return true;
}

// The pixel buffers a render thread draws frames into, used again once the UI thread
// lets go of a frame: a frame 30 times a second fresh from the allocator is a fresh
// mapping to fault in each time. Plain C++; shared, since frames may outlive the
// renderer that drew them.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class FrameBufferPool {
public:
    static std::shared_ptr<FrameBufferPool> Create() { return std::shared_ptr<FrameBufferPool>(new FrameBufferPool); }
    ~FrameBufferPool();
    FrameBufferPool(const FrameBufferPool&) = delete;
    FrameBufferPool& operator=(const FrameBufferPool&) = delete;

    // A buffer of the given size, aligned for the renderer's rows; null if out of memory.
    // Buffers of another size kept so far are freed: the picture has changed size.
    void* Take(std::size_t bytes);
    // Hands a buffer from Take back, from any thread.
    void Give(void* buffer, std::size_t bytes);

    static constexpr std::size_t kAlignment = 64;

private:
    FrameBufferPool() = default;

    // A frame on screen, one queued for it and one being drawn.
    static constexpr std::size_t kKept = 3;

    std::mutex m_mutex;
    std::size_t m_bytes = 0;
    std::vector<void*> m_free;
};

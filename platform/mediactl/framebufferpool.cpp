/*
 * Recycles aligned buffers of one size: Give stocks the list that Take draws from, and the size
 * last asked for decides what is kept.
 */
#include "mediactl/framebufferpool.h"

#include <cstdlib>

FrameBufferPool::~FrameBufferPool()
{
    for (void* buffer : m_free)
        std::free(buffer);
}

void* FrameBufferPool::Take(std::size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        if (bytes != m_bytes) {
            for (void* buffer : m_free)
                std::free(buffer);
            m_free.clear();
            m_bytes = bytes;
        }
        if (!m_free.empty()) {
            void* buffer = m_free.back();
            m_free.pop_back();
            return buffer;
        }
    }
    return std::aligned_alloc(kAlignment, bytes);
}

void FrameBufferPool::Give(void* buffer, std::size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // A buffer taken before a change of size no longer matches and is freed, so the list never
        // mixes sizes.
        if (bytes == m_bytes && m_free.size() < kKept) {
            m_free.push_back(buffer);
            return;
        }
    }
    std::free(buffer);
}

/*
 * Wraps the pooled memory a frame was drawn into in a QImage for the sink, without copying the
 * pixels. Each Take needs a Show or Discard before the next one, since m_taken remembers a single
 * buffer.
 */
#include "mediactl/imageframesurface.h"

namespace {
constexpr int kBytesPerPixel = 4;

// What a frame's QImage gives back when the last copy of it goes.
struct PooledPixels {
    // Keeps the pool alive for frames that outlast the surface.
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

ImageFrameSurface::ImageFrameSurface(FrameSink sink)
    : m_sink(std::move(sink))
    , m_pool(FrameBufferPool::Create())
{
}

FrameSurface::Buffer ImageFrameSurface::Take(QSize size)
{
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * kBytesPerPixel;
    const std::size_t alignment = FrameBufferPool::kAlignment;
    // Rounded up to a multiple of 64: 270 pixels are 1080 bytes, which gives a stride of 1088.
    m_taken.stride = (rowBytes + alignment - 1) / alignment * alignment;
    m_takenBytes = m_taken.stride * size.height();
    m_taken.pixels = m_pool->Take(m_takenBytes);
    return m_taken;
}

FrameSurface::Shown ImageFrameSurface::Show(QSize size)
{
    // bgr0 in memory is what Format_RGB32 is on a little-endian machine.
    m_sink(QImage(static_cast<uchar*>(m_taken.pixels), size.width(), size.height(),
                  static_cast<qsizetype>(m_taken.stride), QImage::Format_RGB32, &ReturnPixels,
                  new PooledPixels{m_pool, m_taken.pixels, m_takenBytes}));
    // The QImage owns the buffer now; a later Discard must not give it back a second time.
    m_taken = {};
    return Shown::WhenPainted;
}

void ImageFrameSurface::Discard()
{
    if (m_taken.pixels)
        m_pool->Give(m_taken.pixels, m_takenBytes);
    m_taken = {};
}

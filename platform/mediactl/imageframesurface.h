// Frames handed to the UI thread as QImages, which the pane's widget paints: for every
// platform Qt runs on. Buffers come from a pool, since a fresh mapping 30 times a second
// is a fresh mapping to fault in each time.
#pragma once

#include "mediactl/framebufferpool.h"
#include "mediactl/framesurface.h"

#include <QImage>

#include <functional>
#include <memory>

class ImageFrameSurface final : public FrameSurface {
public:
    using FrameSink = std::function<void(QImage frame)>;
    explicit ImageFrameSurface(FrameSink sink);

    Buffer Take(QSize size) override;
    Shown Show(QSize size) override;
    void Discard() override;
    // The widget repaints from its own copy, and clears itself.
    void ShowAgain() override {}
    void Clear() override {}

private:
    FrameSink m_sink;
    std::shared_ptr<FrameBufferPool> m_pool;
    Buffer m_taken;
    std::size_t m_takenBytes = 0;
};

// Where a pane's render thread draws its frames, and how a drawn frame reaches the
// screen: the renderer converts, the surface shows. Called on the render thread only.
// Plain C++ and QSize.
#pragma once

#include <QSize>

#include <cstddef>

class FrameSurface {
public:
    struct Buffer {
        void* pixels = nullptr; // null: no memory for a frame of that size
        std::size_t stride = 0; // a multiple of 64 bytes, as mpv's fast paths need
    };
    enum class Shown { Now, WhenPainted };

    virtual ~FrameSurface() = default;
    // Memory to draw the next frame into, bgr0, of this size.
    virtual Buffer Take(QSize size) = 0;
    // Shows what was drawn into the buffer last taken. WhenPainted: the UI thread paints
    // it later and tells the renderer through SoftwareVideoRenderer::FrameShown.
    virtual Shown Show(QSize size) = 0;
    // The buffer last taken holds nothing worth showing.
    virtual void Discard() = 0;
    // The window lost what it showed (it was exposed): shows the last frame again.
    virtual void ShowAgain() = 0;
    // Shows black until the next frame.
    virtual void Clear() = 0;
};

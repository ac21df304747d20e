// Stands in for the part of the Media Player control that draws the video: turns the
// engine's frames into QImages for the widget. An interface, so that a GPU path can sit
// beside the software one. Uses Qt's QImage and QSize only.
#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class VideoRenderer {
public:
    // Called on the renderer's own thread with each finished frame.
    using FrameSink = std::function<void(QImage frame)>;

    // Stops drawing; once it returns the sink is no longer called.
    virtual ~VideoRenderer() = default;
    // The size frames are drawn at from now on: the picture area's size.
    virtual void SetTargetSize(QSize size) = 0;
    // The last frame handed to the sink has been painted, or let go unpainted: the next
    // one may be drawn. Until then frames that come are passed over, not converted.
    virtual void FrameShown() = 0;
};

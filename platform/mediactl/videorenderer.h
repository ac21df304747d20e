// Stands in for the part of the Media Player control that draws the video: turns the
// engine's frames into pictures on the pane, each when it is due. An interface, so that
// a GPU path can sit beside the software one. Called on the UI thread; uses Qt's QSize
// only.
#pragma once

#include <QSize>

#include <chrono>

class VideoRenderer {
public:
    // Stops drawing; once it returns no frame is shown any more.
    virtual ~VideoRenderer() = default;
    // The size frames are drawn at from now on: the picture area's size.
    virtual void SetTargetSize(QSize size) = 0;
    // The last frame handed to the UI thread has been painted, or let go unpainted: the
    // next one may be drawn. Until then frames that come are passed over, not converted.
    virtual void FrameShown() = 0;
    // Frames are passed over from now on (a file is loading, or none is loaded), until
    // Release, which draws the frame the engine is at.
    virtual void Hold() = 0;
    virtual void Release() = 0;
    // The picture goes black until the next frame drawn.
    virtual void Clear() = 0;
    // The window lost its picture: it is drawn again.
    virtual void Exposed() = 0;
    // The next new frame the engine times is shown at firstFrame, and each after it as
    // long after that as the engine times it: the picture keeps to the control's own
    // timeline, not to the moment the engine happened to start.
    virtual void StartAt(std::chrono::steady_clock::time_point firstFrame) = 0;
    // Frames are shown when the engine times them.
    virtual void FollowEngine() = 0;
};

// When the render thread shows each frame the engine times: on the control's timeline once
// it has started one, on the engine's own timing otherwise. Plain C++ (std::chrono); the
// renderer calls it under its lock.
#pragma once

#include <chrono>
#include <optional>

class ShowSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // The next new frame the engine times is shown at firstFrame, and the frames after it
    // on firstFrame's grid of frameInterval, as long after it as the engine times them.
    void StartAt(Clock::time_point firstFrame, Clock::duration frameInterval);
    // Frames are shown when the engine times them.
    void FollowEngine();
    // When the frame the engine times for due is shown.
    Clock::time_point ShowTime(Clock::time_point due);

private:
    std::optional<Clock::time_point> m_firstFrameAt;
    Clock::duration m_frameInterval{};
    // The start's grid, until the frame after the first has been put on it.
    std::optional<Clock::time_point> m_gridOrigin;
    // How much later than the engine times it a frame is shown.
    Clock::duration m_showDelay{};
};

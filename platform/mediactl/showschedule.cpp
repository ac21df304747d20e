#include "mediactl/showschedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

void ShowSchedule::StartAt(Clock::time_point firstFrame, Clock::duration frameInterval)
{
    m_firstFrameAt = firstFrame;
    m_frameInterval = frameInterval;
    m_gridOrigin.reset();
}

void ShowSchedule::FollowEngine()
{
    m_firstFrameAt.reset();
    m_gridOrigin.reset();
    m_showDelay = {};
}

ShowSchedule::Clock::time_point ShowSchedule::ShowTime(Clock::time_point due)
{
    if (m_firstFrameAt) {
        m_showDelay = *m_firstFrameAt - due;
        m_gridOrigin = std::exchange(m_firstFrameAt, std::nullopt);
    } else if (m_gridOrigin) {
        // libmpv times the first frame after a start a few milliseconds off the pace of
        // the frames after it (5-8 ms early, as its clock starts), each engine by its own
        // amount. Kept to, that would leave panes started together apart for as long as
        // they play; so the second frame is put on the start's grid, and the rest keep
        // to the engine's pace from there.
        const Clock::time_point shown = due + m_showDelay;
        const double intervals =
            std::chrono::duration<double>(shown - *m_gridOrigin) / std::chrono::duration<double>(m_frameInterval);
        const auto frames = std::max<long long>(1, std::llround(intervals));
        m_showDelay += *m_gridOrigin + frames * m_frameInterval - shown;
        m_gridOrigin.reset();
    }
    return due + m_showDelay;
}

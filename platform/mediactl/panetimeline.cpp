// One pane's mapping from the moment line to its file (plain C++).
#include "mediactl/panetimeline.h"

#include <algorithm>
#include <cmath>

namespace {
// A frame rate that says nothing: none, or one no picture has.
bool Usable(double fps) { return fps > 0 && fps < 1000; }

// A time a rounding short of a frame's start is that frame's.
constexpr double kFrameRounding = 1e-6;
} // namespace

PaneTimeline::PaneTimeline(ClipTiming clip)
    : m_clip(clip)
{
}

double PaneTimeline::MomentAt(double linePosition) const
{
    return m_playing ? linePosition - m_lineAtZero : m_standsAt;
}

void PaneTimeline::Play(double linePosition)
{
    if (m_playing)
        return;
    m_lineAtZero = linePosition - m_standsAt;
    m_playing = true;
}

void PaneTimeline::Stand(double linePosition)
{
    m_standsAt = MomentAt(linePosition);
    m_playing = false;
}

void PaneTimeline::StandAt(double moment)
{
    m_standsAt = moment;
    m_playing = false;
}

PaneTimeline::Place PaneTimeline::PlaceOf(double moment) const
{
    if (Still())
        return Place::Within;
    const double instant = moment + m_offset;
    if (instant < 0)
        return Place::Before;
    if (m_clip.duration > 0 && instant >= LastFrameStart())
        return Place::After;
    return Place::Within;
}

double PaneTimeline::InstantAt(double moment) const
{
    if (Still())
        return 0.0;
    const double instant = std::max(0.0, moment + m_offset);
    return m_clip.duration > 0 ? std::min(instant, LastFrameStart()) : instant;
}

double PaneTimeline::FrameDuration() const
{
    return Usable(m_clip.frameRate) && !m_variable ? 1.0 / m_clip.frameRate : 0.0;
}

double PaneTimeline::FrameStart(double instant) const
{
    const double frame = FrameDuration();
    return frame > 0 ? std::floor(instant / frame + kFrameRounding) * frame : instant;
}

std::int64_t PaneTimeline::FrameNumber(double instant) const
{
    const double frame = FrameDuration();
    return frame > 0 ? static_cast<std::int64_t>(std::floor(instant / frame + kFrameRounding)) : 0;
}

double PaneTimeline::LastFrameStart() const
{
    // The frame that starts a frame before the end; without a frame rate, the end.
    const double frame = FrameDuration();
    return frame > 0 ? FrameStart(std::max(0.0, m_clip.duration - frame)) : m_clip.duration;
}

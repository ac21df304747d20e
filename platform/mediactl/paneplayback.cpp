// One pane's playing on the moment line (the engine through MediaEngine, the picture
// through SoftwareVideoRenderer; no Qt).
#include "mediactl/paneplayback.h"

#include "mediactl/mediaengine.h"
#include "mediactl/softwarevideorenderer.h"

#include <cmath>
#include <utility>

namespace {
using Clock = MomentLine::Clock;
using Place = PaneTimeline::Place;

bool SameInstant(std::optional<double> a, double b) { return a && std::abs(*a - b) < 1e-9; }

// A seek the engine never says it has ended (one in a file it cannot seek in) counts as
// ended after this long: the pane, and the panes starting with it, go on.
constexpr auto kSeekBound = std::chrono::seconds(3);

// A frame this few frames on is come to by the engine's frame steps, one after another:
// decoding them costs less than decoding from the keyframe before, as a seek does (a
// key held down asks for a frame or two more while one is under way).
constexpr std::int64_t kMostFrameSteps = 4;
} // namespace

PanePlayback::PanePlayback(std::shared_ptr<MomentLine> line, MediaEngine& engine, SoftwareVideoRenderer& renderer,
                           ClipTiming clip)
    : m_line(std::move(line))
    , m_engine(engine)
    , m_renderer(renderer)
    , m_timeline(clip)
{
    m_line->Add(*this);
    m_engine.SetSpeed(m_line->Speed());
}

PanePlayback::~PanePlayback() { m_line->Remove(*this); }

double PanePlayback::LineNow() const { return m_line->PositionAt(m_line->CommandMoment()); }

double PanePlayback::Moment() const { return m_timeline.MomentAt(LineNow()); }

double PanePlayback::Position() const
{
    const double moment = Moment();
    return m_timeline.PlaceOf(moment) == Place::After ? m_timeline.MomentOf(m_timeline.LastFrameStart()) : moment;
}

double PanePlayback::Instant() const { return m_timeline.InstantAt(Moment()); }

bool PanePlayback::Playing() const { return m_timeline.Playing() || m_line->Starting(*this); }

void PanePlayback::Play()
{
    if (m_atEnd || m_timeline.PlaceOf(Moment()) == Place::After) {
        // At the end, unpausing alone would do nothing: from the file's start again, on
        // a line of its own (the moment its end came), with its offset as it was.
        StandAt(m_timeline.MomentOf(0.0));
        m_endTold = false;
        ShowInstant(0.0, true);
        m_line->JoinStart(*this);
        return;
    }
    if (!Playing())
        m_line->JoinStart(*this);
}

void PanePlayback::Pause()
{
    if (m_line->Starting(*this)) {
        m_line->LeaveStart(*this);
        if (!m_seekingTo && m_held) {
            m_renderer.Release();
            m_held = false;
        }
        return;
    }
    if (!m_timeline.Playing())
        return;
    // The picture stays as it is at the call, and the engine is brought to the frame of
    // the command's moment, which the panes paused by the same command share.
    const double moment = Moment();
    if (StandAt(moment))
        ShowInstant(m_timeline.InstantAt(moment), true);
}

void PanePlayback::Stop() { Pause(); }

void PanePlayback::MoveTo(double moment)
{
    const bool played = Playing();
    const bool ran = StandAt(moment);
    m_endTold = false;
    if (played && !m_held) {
        // The picture changes when the panes start again together.
        m_renderer.Hold();
        m_held = true;
    }
    ShowInstant(m_timeline.InstantAt(moment), ran);
    if (played)
        m_line->JoinStart(*this);
}

void PanePlayback::SeekBy(double seconds) { MoveTo(m_line->WithinReach(Moment() + seconds)); }

void PanePlayback::StepFrames(int frames)
{
    if (m_timeline.Variable() && !m_line->HasFrameRate()) {
        StepRealFrames(frames, RealStep::MovesMoment);
        return;
    }
    const double moment = m_line->WithinReach(Moment() + frames * m_line->FrameStep());
    const bool ran = StandAt(moment);
    ShowInstant(m_timeline.InstantAt(moment), ran);
}

void PanePlayback::ShiftFrames(int frames)
{
    if (m_timeline.Variable()) {
        StepRealFrames(frames, RealStep::ShiftsOffset);
        return;
    }
    const double frame = m_timeline.FrameDuration();
    SetOffset(m_timeline.Offset() + frames * (frame > 0 ? frame : m_line->FrameStep()));
}

void PanePlayback::StepRealFrames(int frames, RealStep moves)
{
    const double moment = Moment();
    const bool ran = StandAt(moment);
    if (ran || !m_engineAt || m_seekingTo) {
        // Not standing on a frame it knows: to the moment's first; the steps are not
        // taken (a key held down while a step is under way asks for no more).
        ShowInstant(m_timeline.InstantAt(moment), ran);
        return;
    }
    m_realStep = moves;
    m_realStepsLeft = frames;
    TakeRealStep();
}

void PanePlayback::TakeRealStep()
{
    if (m_realStepsLeft == 0 || (m_realStepsLeft < 0 && *m_engineAt <= 0) || (m_realStepsLeft > 0 && m_atEnd)) {
        m_realStep = RealStep::None;
        m_realStepsLeft = 0;
        return;
    }
    m_realStepFrom = *m_engineAt;
    m_seekingTo = *m_engineAt;
    m_seekBound = Clock::now() + kSeekBound;
    m_shownUntil.reset();
    if (m_realStepsLeft > 0) {
        --m_realStepsLeft;
        m_stepping = true;
        m_engine.FrameStep();
    } else {
        ++m_realStepsLeft;
        m_backingUp = true;
        m_engine.FrameBackStep();
    }
    ScheduleWake();
}

void PanePlayback::SetOffset(double seconds)
{
    const double moment = Moment();
    m_timeline.SetOffset(seconds);
    // Playing, the pane alone goes to its new instant and on from there.
    MoveTo(moment);
}

void PanePlayback::SetDuration(double seconds) { m_timeline.SetDuration(seconds); }

bool PanePlayback::StandAt(double moment)
{
    m_line->LeaveStart(*this);
    m_renderer.FollowEngine();
    m_timeline.StandAt(moment);
    const bool ran = m_engineRunning;
    if (ran)
        StopEngine();
    ScheduleWake();
    return ran;
}

void PanePlayback::StopEngine()
{
    if (!m_held) {
        m_renderer.Hold();
        m_held = true;
    }
    m_engine.SetPause(true);
    m_engineRunning = false;
}

bool PanePlayback::Shows(double instant) const
{
    if (!m_timeline.Variable())
        return SameInstant(m_engineAt, m_timeline.FrameStart(instant));
    // A time a rounding short of a frame's start is that frame's.
    constexpr double kRounding = 1e-6;
    return m_engineAt && m_shownUntil && *m_engineAt <= instant + kRounding && instant + kRounding < *m_shownUntil;
}

void PanePlayback::ShowInstant(double instant, bool evenIfShown)
{
    if (m_seekingTo) {
        // The engine takes one at a time: a key held down steps as fast as frames come,
        // and no queue of them builds up.
        m_nextInstant = instant;
        return;
    }
    m_realStep = RealStep::None;
    const double target = m_timeline.FrameStart(instant);
    if (!evenIfShown && Shows(instant)) {
        Landed(m_engineAt);
        return;
    }
    const std::int64_t ahead = m_engineAt && m_timeline.FrameDuration() > 0
                                   ? m_timeline.FrameNumber(target) - m_timeline.FrameNumber(*m_engineAt)
                                   : 0;
    m_stepping = !evenIfShown && !m_atEnd && ahead >= 1 && ahead <= kMostFrameSteps;
    m_seekBound = Clock::now() + kSeekBound;
    m_seekInstant = instant;
    m_backingUp = false;
    m_shownUntil.reset();
    if (m_stepping) {
        // The engine's frame step decodes the next frame alone; the others follow it.
        m_seekingTo = m_timeline.FrameStart(*m_engineAt + m_timeline.FrameDuration());
        if (ahead > 1) {
            m_nextInstant = instant;
            // The frames on the way are not the instant's: the picture waits for its own.
            if (!m_held) {
                m_renderer.Hold();
                m_held = true;
            }
        }
        m_engine.FrameStep();
    } else {
        m_seekingTo = target;
        m_engine.SeekAbsolute(target);
    }
    ScheduleWake();
}

void PanePlayback::SeekEnded()
{
    if (!m_seekingTo || m_stepping)
        return;
    // An exact seek shows the first frame at the target or after it. A file whose frames
    // are not where its rate puts them has a variable rate, and there the frame before
    // the one shown may be the instant's.
    const double shown = m_engine.TimePos();
    const double frame = m_timeline.FrameDuration();
    if (frame > 0 && shown > *m_seekingTo + frame / 4)
        m_timeline.MarkVariable();
    if (!m_timeline.Variable()) {
        Landed(*m_seekingTo);
        return;
    }
    if (!m_backingUp && m_realStep == RealStep::None && shown > m_seekInstant + 1e-3 && shown > 1e-3) {
        m_backingUp = true;
        m_shownUntil = shown;
        m_seekBound = Clock::now() + kSeekBound;
        ScheduleWake();
        m_engine.FrameBackStep();
        return;
    }
    // The frame shown ends where the one shown before it starts: the engine's step back
    // came from there.
    const std::optional<double> until = m_realStep != RealStep::None ? std::optional(m_realStepFrom) : m_shownUntil;
    Landed(shown);
    if (!m_seekingTo)
        m_shownUntil = until;
}

void PanePlayback::PositionChanged(double seconds)
{
    // The engine's frame step has come to its frame once its position moves on.
    const double frame = m_timeline.FrameDuration();
    if (!m_stepping || !m_seekingTo || !m_engineAt || seconds <= *m_engineAt + frame / 2)
        return;
    if (frame > 0 && std::abs(seconds - *m_seekingTo) > frame / 4) {
        // The next frame is not where the rate puts it: a variable rate. Alone on the
        // line, the step was to its real next frame; beside panes of a rate, the frame
        // of the instant is found as such.
        m_timeline.MarkVariable();
        if (m_realStep == RealStep::None && !m_line->HasFrameRate()) {
            m_realStep = RealStep::MovesMoment;
            m_realStepsLeft = 0;
            m_nextInstant.reset();
        } else if (!m_nextInstant && m_realStep == RealStep::None) {
            m_nextInstant = m_seekInstant;
        }
    }
    Landed(m_timeline.Variable() ? seconds : *m_seekingTo);
}

void PanePlayback::Landed(std::optional<double> frameStart)
{
    if (m_stepping)
        m_engine.EndFrameStep();
    m_engineAt = frameStart;
    m_seekingTo.reset();
    m_stepping = false;
    m_backingUp = false;
    if (m_realStep != RealStep::None && frameStart) {
        // The instant is the frame's start: the moment and the offset give that frame.
        if (m_realStep == RealStep::ShiftsOffset)
            m_timeline.SetOffset(*frameStart - Moment());
        else
            m_timeline.StandAt(m_timeline.MomentOf(*frameStart));
        TakeRealStep();
        if (m_seekingTo)
            return;
    }
    if (m_nextInstant) {
        const double next = *std::exchange(m_nextInstant, std::nullopt);
        if (!Shows(next)) {
            ShowInstant(next);
            return;
        }
    }
    if (m_line->Starting(*this)) {
        m_line->ReadyChanged();
    } else if (m_held) {
        m_renderer.Release();
        m_held = false;
    }
}

bool PanePlayback::EndReached(bool reached)
{
    m_atEnd = reached;
    if (!reached)
        return false;
    // The pane's moment goes on with the line. mpv pauses at the end by itself, but
    // only once its sound has played out, some 100 ms on: a seek from the end meanwhile
    // would run on from where it lands. A seek or step past the last frame ends too.
    if (std::exchange(m_engineRunning, false))
        m_engine.SetPause(true);
    if (m_seekingTo)
        Landed(*m_seekingTo);
    return !std::exchange(m_endTold, true);
}

double PanePlayback::FrameRate() const
{
    // A variable rate is no step for the line: the rate the file says is its average.
    return m_timeline.FrameDuration() > 0 ? m_timeline.Clip().frameRate : 0.0;
}

std::optional<std::pair<double, double>> PanePlayback::Reach() const
{
    if (m_timeline.PlaceOf(-1e9) == Place::Within)
        return std::nullopt; // a still
    const double last = m_timeline.Clip().duration > 0 ? m_timeline.LastFrameStart() : 1e9;
    return std::pair(m_timeline.MomentOf(0.0), m_timeline.MomentOf(last));
}

bool PanePlayback::ReadyToStart() const { return !m_seekingTo; }

void PanePlayback::Start(Clock::time_point start)
{
    const double position = m_line->PositionAt(start);
    m_timeline.Play(position);
    if (m_held) {
        m_renderer.Release();
        m_held = false;
    }
    RunFrom(position);
}

void PanePlayback::RunFrom(double linePosition)
{
    const double moment = m_timeline.MomentAt(linePosition);
    switch (m_timeline.PlaceOf(moment)) {
    case Place::Within: {
        // The frame shown goes on until the next one's start, which the line times.
        const double instant = m_timeline.InstantAt(moment);
        const double next = m_timeline.FrameStart(instant) + m_timeline.FrameDuration();
        StartEngineAt(m_line->TimeOf(linePosition + (next - instant)));
        break;
    }
    case Place::Before:
        // It stands on its first frame until the line comes to its start.
        ScheduleWake();
        break;
    case Place::After:
        break; // it shows its last frame
    }
}

std::optional<Clock::time_point> PanePlayback::FileStartsAt() const
{
    if (!m_timeline.Playing() || m_engineRunning || m_timeline.PlaceOf(Moment()) != Place::Before)
        return std::nullopt;
    return m_line->TimeOf(m_timeline.LinePositionOf(m_timeline.MomentOf(0.0)));
}

void PanePlayback::ScheduleWake()
{
    std::optional<Clock::time_point> when;
    if (const std::optional<Clock::time_point> start = FileStartsAt())
        when = *start - MomentLine::kStartLead;
    if (m_seekingTo)
        when = when ? std::min(*when, m_seekBound) : m_seekBound;
    if (when)
        m_line->WakeAt(*this, *when);
    else
        m_line->CancelWake(*this);
}

void PanePlayback::Woken()
{
    const Clock::time_point now = Clock::now();
    if (m_seekingTo && now >= m_seekBound)
        Landed(std::nullopt); // where the engine stands is not known
    if (const std::optional<Clock::time_point> start = FileStartsAt(); start && now >= *start - MomentLine::kStartLead)
        StartEngineAt(*start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(m_timeline.FrameDuration() / m_line->Speed())));
    ScheduleWake();
}

void PanePlayback::StartEngineAt(Clock::time_point firstNewFrame)
{
    if (m_timeline.FrameDuration() > 0)
        m_renderer.StartAt(firstNewFrame);
    else
        m_renderer.FollowEngine(); // played as the engine times it
    m_engine.SetPause(false);
    m_engineRunning = true;
    m_engineAt.reset(); // wherever it stops, a seek brings it to its frame
}

void PanePlayback::SpeedChanged()
{
    m_engine.SetSpeed(m_line->Speed());
    // A pane waiting for its start is woken at the start's new time.
    ScheduleWake();
}

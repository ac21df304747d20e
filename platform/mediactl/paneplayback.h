// Hands one pane's engine and renderer what its timeline says: the frame of the moment
// it stands at, exactly, and the playing on from there at the line's speed, started
// with the other panes of the same command once each shows its frame. No Qt; the engine
// through MediaEngine, the picture through the renderer. On the UI thread.
#pragma once

#include "mediactl/momentline.h"
#include "mediactl/panetimeline.h"

#include <memory>
#include <optional>

class MediaEngine;
class SoftwareVideoRenderer;

class PanePlayback final : public MomentLine::Pane {
public:
    // For a file just loaded: standing on its first frame, at moment 0.
    PanePlayback(std::shared_ptr<MomentLine> line, MediaEngine& engine, SoftwareVideoRenderer& renderer,
                 ClipTiming clip);
    ~PanePlayback();
    PanePlayback(const PanePlayback&) = delete;
    PanePlayback& operator=(const PanePlayback&) = delete;

    const PaneTimeline& Timeline() const { return m_timeline; }
    const MomentLine& Line() const { return *m_line; }
    // At the command's moment. The pane's moment goes on with the line after its end,
    // where its position stands.
    double Moment() const;
    double Position() const;
    double Instant() const;
    // Playing, or waiting to start with the others.
    bool Playing() const;

    // From the moment it stands at; at its end, from its start again.
    void Play();
    // On the frame of the command's moment.
    void Pause();
    // As Pause; the caller rewinds.
    void Stop();
    // To the frame of another moment; playing on from there, with the other panes moved
    // by the same command, if it played.
    void MoveTo(double moment);
    // By seconds, within the reach of the line's panes (MomentLine::WithinReach).
    void SeekBy(double seconds);
    // The moment on by frames of the line (FrameStep), or back; standing. A file of a
    // variable rate on a line where no pane has a rate steps to its real next or
    // previous frame, and its moment with it.
    void StepFrames(int frames);
    // The offset by frames of its own (its real next or previous frames at a variable
    // rate), or by seconds; it shows the frame that gives.
    void ShiftFrames(int frames);
    void SetOffset(double seconds);
    void SetDuration(double seconds);
    void SetSilenced(bool silenced) { m_silenced = silenced; }

    // The engine's events.
    void SeekEnded();
    void PositionChanged(double seconds);
    // Whether reaching the end is news: told once until the pane plays from elsewhere.
    bool EndReached(bool reached);

private:
    // MomentLine::Pane
    double FrameRate() const override;
    bool ReadyToStart() const override;
    void Start(MomentLine::Clock::time_point start) override;
    void Woken() override;
    void SpeedChanged() override;
    bool Silenced() const override { return m_silenced; }
    std::optional<std::pair<double, double>> Reach() const override;

    double LineNow() const;
    // Stands at the moment, out of any start; says whether its engine had been running,
    // when where it stopped is not known to the frame.
    bool StandAt(double moment);
    // The engine stops where it is; the picture is held until the frame it is brought to.
    void StopEngine();
    // Brings the standing engine to the frame of the instant (again even if it shows it,
    // when its engine ran): one frame on by the engine's frame step, else by an exact
    // seek. One at a time: a newer instant waits for the one under way.
    void ShowInstant(double instant, bool evenIfShown = false);
    // Whether the frame the engine shows is the instant's.
    bool Shows(double instant) const;
    // The engine has come to the frame (nothing: to where it is not known).
    void Landed(std::optional<double> frameStart);
    // What a real frame step moves: the pane's offset or its moment.
    enum class RealStep { None, ShiftsOffset, MovesMoment };
    // By the engine's own frame steps, one at a time, from the frame shown.
    void StepRealFrames(int frames, RealStep moves);
    void TakeRealStep();
    // When the file's start comes, for a pane that plays towards it, standing on its
    // first frame; wakes the pane for that or for a seek's bound, whichever is first.
    std::optional<MomentLine::Clock::time_point> FileStartsAt() const;
    void ScheduleWake();
    // Runs the engine from the moment it has at the line's position, when its file
    // plays there; before its start it is woken when the start comes.
    void RunFrom(double linePosition);
    void StartEngineAt(MomentLine::Clock::time_point firstNewFrame);

    std::shared_ptr<MomentLine> m_line;
    MediaEngine& m_engine;
    SoftwareVideoRenderer& m_renderer;
    PaneTimeline m_timeline;
    std::optional<double> m_engineAt = 0.0; // the frame start the engine shows, when it stands
    // Where that frame ends, when the engine has shown the one after it (a variable rate).
    std::optional<double> m_shownUntil;
    std::optional<double> m_seekingTo;
    double m_seekInstant = 0.0; // the instant the seek under way is for
    bool m_backingUp = false;   // the seek under way is the engine's step back
    MomentLine::Clock::time_point m_seekBound{};
    bool m_stepping = false; // the seek under way is the engine's frame step
    std::optional<double> m_nextInstant;
    RealStep m_realStep = RealStep::None;
    int m_realStepsLeft = 0; // signed: on or back
    double m_realStepFrom = 0.0;
    bool m_engineRunning = false;
    bool m_held = false; // the picture, until the engine has its frame
    bool m_atEnd = false;
    bool m_endTold = false;
    bool m_silenced = false;
};

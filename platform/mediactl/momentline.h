// The moment line that the panes of one window keep together: a clock that runs at their
// one speed, the moment each command acts at, the step of one frame, and the starts that
// wait until every pane a command plays has the frame it starts from. Each pane maps the
// line to its own file (PaneTimeline). Plain C++: the UI thread's queue and the moment of
// the command being handled are given to it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MomentLine : public std::enable_shared_from_this<MomentLine> {
public:
    using Clock = std::chrono::steady_clock;

    // One pane on the line, as the line sees it.
    class Pane {
    public:
        // Frames a second of its picture; 0 when it has none or does not say.
        virtual double FrameRate() const = 0;
        // Whether it shows the frame it is to start from (its seek has ended).
        virtual bool ReadyToStart() const = 0;
        // Plays from the moment it stands at, which it has at the line's position at start.
        virtual void Start(Clock::time_point start) = 0;
        // The time it asked to be woken at has come.
        virtual void Woken() = 0;
        // The line runs at another speed from the command's moment on.
        virtual void SpeedChanged() = 0;
        // Its sound is turned all the way down: another pane is heard alone.
        virtual bool Silenced() const = 0;
        // The moments at which its file's first and last frames are shown (a still has
        // none: it shows at every moment).
        virtual std::optional<std::pair<double, double>> Reach() const = 0;

    protected:
        ~Pane() = default;
    };

    // What the line is given by its window.
    struct Host {
        // Runs work on the UI thread, after the command being handled and what waits
        // before it (at a time, or as soon as it can).
        std::function<void(Clock::time_point when, std::function<void()> work)> post;
        // The moment of the command being handled: the calls a handler makes one after
        // another share it.
        std::function<Clock::time_point()> commandMoment;
    };

    // Speeds the line runs at: mpv's range of steps, from a quarter to four times.
    static constexpr double kSlowest = 0.25;
    static constexpr double kFastest = 4.0;
    // How long after the moment it is decided a start happens: time for every engine to
    // take it and to draw its first frame before that frame is due.
    static constexpr std::chrono::milliseconds kStartLead{10};

    // Made shared, as the work it posts holds it weakly.
    static std::shared_ptr<MomentLine> Create(Host host);

    Clock::time_point CommandMoment() const { return m_host.commandMoment(); }
    // Where the line is at a time, and when it is at a position, at the present speed.
    double PositionAt(Clock::time_point when) const;
    Clock::time_point TimeOf(double position) const;
    double Speed() const { return m_speed; }
    // From the command's moment on, kept within kSlowest and kFastest; the line goes on
    // from where it is then, and every pane is told.
    void SetSpeed(double speed);

    void Add(Pane& pane);
    void Remove(Pane& pane);
    // One frame of the pane with the most frames a second, in seconds; that of 30 a
    // second when no pane says.
    double FrameStep() const;
    // Whether some pane has frames at a rate of its own (FrameStep is one of them).
    bool HasFrameRate() const;
    // Whether some pane is silenced while others are heard.
    bool SomePaneSilenced() const;
    // The moment kept within the panes' files: from the earliest first frame to the
    // latest last one, so that a seek or a step never goes where no pane shows anything.
    double WithinReach(double moment) const;

    // The pane starts with every other pane that joins before the start is decided, once
    // all of them are ready (see ReadyChanged): the start is decided after the command
    // that joined it, at the earliest kStartLead after the command's moment.
    void JoinStart(Pane& pane);
    void LeaveStart(Pane& pane);
    bool Starting(const Pane& pane) const;
    // A pane that is starting has become ready.
    void ReadyChanged();

    // Wakes the pane at a time (once; a later ask replaces an earlier one).
    void WakeAt(Pane& pane, Clock::time_point when);
    void CancelWake(Pane& pane);

private:
    explicit MomentLine(Host host);
    void PostStartDecision();
    void DecideStart();

    struct Waking {
        Pane* pane;
        unsigned long ticket;
    };

    Host m_host;
    Clock::time_point m_anchorTime{};
    double m_anchorPosition = 0.0;
    double m_speed = 1.0;
    std::vector<Pane*> m_panes;
    std::vector<Pane*> m_starting;
    Clock::time_point m_startNotBefore{};
    bool m_decisionPosted = false;
    std::vector<Waking> m_wakings;
    unsigned long m_nextTicket = 0;
};

// The panes' moment line (plain C++).
#include "mediactl/momentline.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Keeps one moment for several panes as a straight line through an anchor: a position, the time it
// held, and a speed. Panes read positions and times off that line, and a speed change moves the
// anchor so the line stays unbroken. Panes about to play gather in a list and get one common start
// time once all of them are ready. Decisions and wakings run later through the host's post,
// holding the line only weakly, so it has to be owned by a shared_ptr, as Create makes it.
std::shared_ptr<MomentLine> MomentLine::Create(Host host)
{
    return std::shared_ptr<MomentLine>(new MomentLine(std::move(host)));
}

MomentLine::MomentLine(Host host)
    : m_host(std::move(host))
    , m_anchorTime(Clock::now())
{
}

double MomentLine::PositionAt(Clock::time_point when) const
{
    return m_anchorPosition + m_speed * std::chrono::duration<double>(when - m_anchorTime).count();
}

MomentLine::Clock::time_point MomentLine::TimeOf(double position) const
{
    // The inverse of PositionAt: with the anchor at 10 s and speed 2, position 16 falls 3 s after
    // the anchor time.
    return m_anchorTime + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>((position - m_anchorPosition) / m_speed));
}

void MomentLine::SetSpeed(double speed)
{
    // A NaN would pass through the clamp and compare unequal to the current speed.
    if (std::isnan(speed))
        return;
    const Clock::time_point moment = CommandMoment();
    const double clamped = std::clamp(speed, kSlowest, kFastest);
    if (clamped == m_speed)
        return;
    // Taken at the old speed, before time and speed change, so the position does not jump: from 10
    // s at speed 1, a change to 2 after 4 s anchors at 14.
    m_anchorPosition = PositionAt(moment);
    m_anchorTime = moment;
    m_speed = clamped;
    for (Pane* pane : std::vector<Pane*>(m_panes))
        pane->SpeedChanged();
}

void MomentLine::Add(Pane& pane)
{
    if (std::find(m_panes.begin(), m_panes.end(), &pane) == m_panes.end())
        m_panes.push_back(&pane);
}

void MomentLine::Remove(Pane& pane)
{
    std::erase(m_panes, &pane);
    // Start list and wakings hold bare pointers too, so the pane has to leave them all.
    LeaveStart(pane);
    CancelWake(pane);
}

double MomentLine::FrameStep() const
{
    constexpr double kWithoutFrameRate = 30.0;
    double fastest = 0.0;
    for (const Pane* pane : m_panes)
        if (const double fps = pane->FrameRate(); fps > 0 && fps < 1000)
            fastest = std::max(fastest, fps);
    // Panes at 25 and 50 frames a second give a step of 0.02 s.
    return 1.0 / (fastest > 0 ? fastest : kWithoutFrameRate);
}

double MomentLine::WithinReach(double moment) const
{
    std::optional<std::pair<double, double>> reach;
    for (const Pane* pane : m_panes)
        if (const auto own = pane->Reach())
            reach = reach ? std::pair(std::min(reach->first, own->first), std::max(reach->second, own->second)) : *own;
    // Clamped to the span from the earliest start to the latest end: 0 to 60 and -5 to 40 allow -5
    // to 60.
    return reach ? std::clamp(moment, reach->first, reach->second) : moment;
}

bool MomentLine::HasFrameRate() const
{
    return std::any_of(m_panes.begin(), m_panes.end(),
                       [](const Pane* pane) { return pane->FrameRate() > 0 && pane->FrameRate() < 1000; });
}

bool MomentLine::SomePaneSilenced() const
{
    return std::any_of(m_panes.begin(), m_panes.end(), [](const Pane* pane) { return pane->Silenced(); });
}

void MomentLine::JoinStart(Pane& pane)
{
    if (!Starting(pane))
        m_starting.push_back(&pane);
    m_startNotBefore = std::max(m_startNotBefore, CommandMoment() + kStartLead);
    PostStartDecision();
}

void MomentLine::LeaveStart(Pane& pane)
{
    std::erase(m_starting, &pane);
    // The others may have waited for this one alone.
    if (!m_starting.empty())
        PostStartDecision();
}

bool MomentLine::Starting(const Pane& pane) const
{
    return std::find(m_starting.begin(), m_starting.end(), &pane) != m_starting.end();
}

void MomentLine::ReadyChanged()
{
    if (!m_starting.empty())
        PostStartDecision();
}

void MomentLine::PostStartDecision()
{
    // After the command: the panes it plays join one after another.
    if (std::exchange(m_decisionPosted, true))
        return;
    m_host.post(Clock::now(), [line = weak_from_this()] {
        if (const std::shared_ptr<MomentLine> self = line.lock()) {
            // Cleared first, so that a pane's Start can post another decision.
            self->m_decisionPosted = false;
            self->DecideStart();
        }
    });
}

void MomentLine::DecideStart()
{
    // With a pane not ready the list stays as it is; ReadyChanged, a join or a leave asks again.
    if (m_starting.empty() ||
        !std::all_of(m_starting.begin(), m_starting.end(), [](const Pane* pane) { return pane->ReadyToStart(); }))
        return;
    const Clock::time_point start = std::max(m_startNotBefore, Clock::now() + kStartLead);
    // Emptied before the calls, so a pane joining during Start belongs to the next round.
    const std::vector<Pane*> starting = std::exchange(m_starting, {});
    m_startNotBefore = {};
    for (Pane* pane : starting)
        pane->Start(start);
}

void MomentLine::WakeAt(Pane& pane, Clock::time_point when)
{
    CancelWake(pane);
    const unsigned long ticket = ++m_nextTicket;
    m_wakings.push_back({&pane, ticket});
    m_host.post(when, [line = weak_from_this(), ticket] {
        const std::shared_ptr<MomentLine> self = line.lock();
        if (!self)
            return;
        const auto found = std::find_if(self->m_wakings.begin(), self->m_wakings.end(),
                                        [ticket](const Waking& waking) { return waking.ticket == ticket; });
        // A posted call is not withdrawn; a cancelled or replaced waking is recognised by its
        // missing ticket.
        if (found == self->m_wakings.end())
            return;
        Pane* pane = found->pane;
        // Erased before Woken, which may then ask for a new waking.
        self->m_wakings.erase(found);
        pane->Woken();
    });
}

void MomentLine::CancelWake(Pane& pane)
{
    std::erase_if(m_wakings, [&pane](const Waking& waking) { return waking.pane == &pane; });
}

// What the engine's reading of a loaded file says of its play.
#include "mediactl/playwatch.h"

namespace {
// The engine's decoders read a second or so beyond the position, a frame more for a
// picture that changes rarely; a file whose times start late may put them further
// ahead, and times that jump put them there at once, but they go no faster than the
// play. A minute ahead, and ten seconds further at two looks in a row, they are taking
// in packets that give them nothing to show: playing pays for none of it.
constexpr double kMostReadAhead = 60.0;
constexpr double kMostGainALook = 10.0;
} // namespace

PlayWatch::PlayWatch(std::chrono::steady_clock::duration readBound)
    : m_readBound(readBound)
{
}

PlayWatch::Verdict PlayWatch::Look(const EngineReading& reading, std::chrono::steady_clock::time_point now)
{
    if (!reading.reading) {
        m_waitingSince.reset();
        m_lastAhead.reset();
        m_gainingLooks = 0;
        return Verdict::Plays;
    }
    if (!reading.waitsForData)
        m_waitingSince.reset();
    else if (!m_waitingSince)
        m_waitingSince = now;
    else if (now - *m_waitingSince >= m_readBound)
        return Verdict::StorageStopped;

    const double ahead = reading.readTo - reading.position;
    const bool gained = ahead > kMostReadAhead && m_lastAhead && ahead > *m_lastAhead + kMostGainALook;
    m_gainingLooks = gained ? m_gainingLooks + 1 : 0;
    m_lastAhead = ahead;
    return m_gainingLooks >= 2 ? Verdict::ReadsRunAway : Verdict::Plays;
}

const char* PlayWatch::Reason(Verdict verdict)
{
    switch (verdict) {
    case Verdict::StorageStopped:
        return "its storage stopped answering while it played";
    case Verdict::ReadsRunAway:
        return "the media engine reads far more of it than it can show (a damaged or hostile file)";
    case Verdict::Plays:
        break;
    }
    return "";
}

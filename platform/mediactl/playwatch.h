// A loaded file's play, looked at once a second through the engine's reading of it: a
// file whose storage has stopped answering in the middle of a read (a mount that died),
// or that the engine reads far faster than it plays without showing anything for it (a
// file of a million one-byte samples), has broken off. Plain C++: no Qt, no libmpv.
#pragma once

#include "mediactl/mediaengineevent.h"

#include <chrono>
#include <optional>

class PlayWatch {
public:
    enum class Verdict { Plays, StorageStopped, ReadsRunAway };

    // A read may keep the play waiting this long before the storage counts as gone.
    explicit PlayWatch(std::chrono::steady_clock::duration readBound);

    Verdict Look(const EngineReading& reading, std::chrono::steady_clock::time_point now);
    // The reason the user is told.
    static const char* Reason(Verdict verdict);

private:
    std::chrono::steady_clock::duration m_readBound;
    std::optional<std::chrono::steady_clock::time_point> m_waitingSince;
    std::optional<double> m_lastAhead; // how far the reading was ahead of the play
    int m_gainingLooks = 0;            // looks in a row at which it gained on the play
};

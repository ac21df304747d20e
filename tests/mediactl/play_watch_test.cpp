// A loaded file's play as the engine's readings of it, a second apart, decide it: it
// plays on, its storage has stopped answering, or the engine reads it far ahead of what
// it shows.
#include "mediactl/playwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {
using Verdict = PlayWatch::Verdict;
// With looks a second apart, a wait first seen at look 0 reaches this bound at look 10, the
// eleventh.
constexpr std::chrono::seconds kReadBound{10};

// A reading of a file being read, so far (readTo) at that position.
EngineReading Reads(double readTo, double position, bool waitsForData = false)
{
    // The leading true says the file is still being read; the still's case uses a default reading
    // instead.
    return {true, readTo, position, waitsForData};
}

struct WatchCase {
    const char* what;
    std::vector<EngineReading> looks; // one a second
    Verdict last;                     // at the last look; all before it: Plays
};

TEST(PlayWatch, DecidesFromTheReadingsOnceASecond)
{
    const EngineReading notRead{};
    // A large lead alone is no fault: 5000 s ahead from the start plays on, and so does a single
    // leap from 1 to 900. Running away takes leaps at successive looks while the position stands
    // still, as 380, 760, 1140 at position 0. For storage, eleven waiting looks span the full ten
    // seconds; in the last case look 5 does not wait, so the wait starts again at look 6 and is
    // only four seconds old at the end.
    const WatchCase cases[] = {
        {"a clip playing", {Reads(1.0, 0.0), Reads(2.0, 1.0), Reads(3.0, 2.0), Reads(4.0, 3.0)}, Verdict::Plays},
        {"a clip paused", {Reads(0.6, 0.0), Reads(0.6, 0.0), Reads(0.6, 0.0)}, Verdict::Plays},
        {"a file whose times start late", {Reads(5000.0, 0.0), Reads(5001.0, 1.0), Reads(5002.0, 2.0)}, Verdict::Plays},
        {"times that jump once",
         {Reads(1.0, 0.0), Reads(900.0, 1.0), Reads(901.0, 2.0), Reads(902.0, 3.0)},
         Verdict::Plays},
        {"times that jump, then a seek back",
         {Reads(1.0, 0.0), Reads(900.0, 1.0), Reads(1.0, 0.0), Reads(900.0, 1.0)},
         Verdict::Plays},
        {"a still, read to its end", {notRead, notRead, notRead}, Verdict::Plays},
        {"packets that show nothing",
         {Reads(380.0, 0.0), Reads(760.0, 0.0), Reads(1140.0, 0.0)},
         Verdict::ReadsRunAway},
        {"packets that show nothing after a first frame",
         {Reads(1.0, 0.0), Reads(70.0, 0.0), Reads(140.0, 0.0)},
         Verdict::ReadsRunAway},
        {"a read that waits a while", {Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(6.9, 5.4)}, Verdict::Plays},
        {"a read that never returns",
         {Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true),
          Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true),
          Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true)},
         Verdict::StorageStopped},
        {"waits that are not one",
         {Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true), Reads(5.9, 5.3, true),
          Reads(5.9, 5.3, true), Reads(6.9, 5.5), Reads(6.9, 6.3, true), Reads(6.9, 6.3, true), Reads(6.9, 6.3, true),
          Reads(6.9, 6.3, true), Reads(6.9, 6.3, true)},
         Verdict::Plays},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, as its verdict depends on the looks before.
        PlayWatch watch(kReadBound);
        // The time is made up and handed to Look, so a ten second wait costs the test nothing. It
        // starts an hour in, so no look falls on the clock's zero point.
        auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
        for (size_t i = 0; i < c.looks.size(); ++i, now += std::chrono::seconds(1)) {
            const Verdict verdict = watch.Look(c.looks[i], now);
            // Earlier looks are checked too, so a verdict that comes too soon fails: the read that
            // never returns must still count as playing at look 9, nine seconds in.
            EXPECT_EQ(verdict, i + 1 == c.looks.size() ? c.last : Verdict::Plays) << "at look " << i;
        }
    }
}

TEST(PlayWatch, EachVerdictHasItsReason)
{
    EXPECT_STREQ(PlayWatch::Reason(Verdict::Plays), "");
    // Only the telling phrase is looked for, leaving the rest of the sentence free to change.
    EXPECT_NE(std::string(PlayWatch::Reason(Verdict::StorageStopped)).find("storage stopped answering"),
              std::string::npos);
    EXPECT_NE(std::string(PlayWatch::Reason(Verdict::ReadsRunAway)).find("reads far more of it than it can show"),
              std::string::npos);
}
} // namespace

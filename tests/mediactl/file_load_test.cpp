// A file's load alone, fed the engine's events as the engine can deliver them: in order,
// with its log lines late or early, with events of an entry asked for before (another
// load, or a close, came meanwhile), or with the answer slow to come. Each sequence ends
// in the outcome and the reason the user is told.
#include "mediactl/fileload.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Outcome = FileLoad::Outcome;
using EndReason = MediaEngineEvent::EndReason;

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the namespace of FileLoad, outside the unnamed one below. Without it a failure would not show
// the outcome by name.
void PrintTo(Outcome outcome, std::ostream* out)
{
    // Indexed by the enumerator's value: the names must follow the order in which Outcome is
    // declared, and a new enumerator needs its name here, or the lookup below reads past the
    // array.
    constexpr const char* kNames[] = {"Pending", "Loaded", "Failed", "BrokenOff"};
    *out << kNames[static_cast<int>(outcome)];
}

namespace {
constexpr char kPath[] = "/media/clip.mp4";
// The entry the engine made for this load, and one it made for a file asked for before.
constexpr std::int64_t kEntry = 2;
// Only has to differ from kEntry: an event carrying this number belongs to another file, and the
// load under test must not take it for its own.
constexpr std::int64_t kEarlierEntry = 1;

// The reasons are spelled out here and compared whole with Reason(), so a change of wording in the
// load shows up as a failure.
constexpr char kNotMedia[] = "it is not in a media format this program plays";
constexpr char kRefersToOthers[] = "it is a playlist or refers to other files; only single media files are played";
constexpr char kStopped[] = "the media engine stopped loading it";
constexpr char kPictureUndecodable[] = "its picture cannot be decoded";

// One of the engine's events, handed to the load as the control hands it over.
using Event = std::function<void(FileLoad&)>;

// The events are made first and run later, in After. A case that leaves out the number means the
// load's own entry.
Event Start(std::int64_t entryId = kEntry)
{
    // Captured by value, here and in the makers below: the lambda runs long after the maker's
    // parameters are gone.
    return [=](FileLoad& load) { load.StartFile(entryId); };
}
// FileLoaded is given no entry number, so only the StartFile before it can tell whose file has
// loaded. That is why the order of Start and Loaded matters in the cases below.
Event Loaded(LoadedFile what = LoadedFile::Playable)
{
    return [=](FileLoad& load) { load.FileLoaded(what); };
}
// The entry number comes last because few cases need it; those that do pass {} for an error
// without words, as in End(EndReason::Stop, {}, kEarlierEntry).
Event End(EndReason reason, std::string error = {}, std::int64_t entryId = kEntry)
{
    return [=](FileLoad& load) { load.EndFile(entryId, reason, error); };
}
Event Log(std::string text)
{
    return [=](FileLoad& load) { load.ErrorLog(text); };
}
Event RefusedOther()
{
    return [](FileLoad& load) { load.OtherFileRefused(); };
}
// Drops the answer of FailIfReferredToOthers, as the tables look only at the outcome; the answer
// itself is tested further down.
Event Preload()
{
    return [](FileLoad& load) { load.FailIfReferredToOthers(); };
}

// One row of a table: the events are run in order on a fresh load, and the outcome and reason are
// what stands after the last of them. The reason is empty where there is nothing to tell.
struct LoadCase {
    const char* what;
    std::vector<Event> events;
    Outcome outcome;
    std::string reason;
};

// The load of kPath as entry kEntry, after the events.
FileLoad After(const std::vector<Event>& events)
{
    // A new load for each call, so no state passes from one case to the next.
    FileLoad load(kPath, kEntry);
    for (const Event& event : events)
        event(load);
    return load;
}

// Uses EXPECT, not ASSERT, so that one wrong case does not hide those after it; the trace puts the
// case's name into the failure message.
void ExpectOutcomes(const std::vector<LoadCase>& cases)
{
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FileLoad load = After(c.events);
        EXPECT_EQ(load.GetOutcome(), c.outcome);
        EXPECT_EQ(load.Reason(), c.reason);
        // The path has to come through whatever happened, since the load is still asked for it
        // after a failure.
        EXPECT_EQ(load.Path(), kPath);
    }
}

// Only an end with an error takes the engine's words; the other ends get fixed ones. Two events
// decide nothing by themselves. LoadedFile::Closed leaves the verdict to the end that follows, so
// NotMedia gives its own reason. A refused file counts only once the preload hook asks: refusal
// then Preload fails, refusal then Loaded plays.
TEST(FileLoad, EachWayOfEndingGivesItsOutcomeAndReason)
{
    ExpectOutcomes({
        {"playable", {Start(), Loaded()}, Outcome::Loaded, ""},
        {"an error, in the engine's words",
         {Start(), End(EndReason::Error, "loading failed")},
         Outcome::Failed,
         "loading failed"},
        {"not media", {Start(), End(EndReason::NotMedia)}, Outcome::Failed, kNotMedia},
        {"a redirect", {Start(), End(EndReason::Redirect)}, Outcome::Failed, kRefersToOthers},
        {"stopped", {Start(), End(EndReason::Stop)}, Outcome::Failed, kStopped},
        {"at its end before it loaded", {Start(), End(EndReason::Eof)}, Outcome::Failed, kStopped},
        {"for another reason", {Start(), End(EndReason::Other)}, Outcome::Failed, kStopped},
        {"a picture that cannot be decoded",
         {Start(), Loaded(LoadedFile::PictureUndecodable)},
         Outcome::Failed,
         kPictureUndecodable},
        {"closed again as it loaded, then its end says why",
         {Start(), Loaded(LoadedFile::Closed), End(EndReason::NotMedia)},
         Outcome::Failed,
         kNotMedia},
        {"refused another file, at the preload hook",
         {Start(), RefusedOther(), Preload()},
         Outcome::Failed,
         kRefersToOthers},
        {"refused another file, then played", {Start(), RefusedOther(), Loaded()}, Outcome::Loaded, ""},
        {"the preload hook of a file that asked for nothing", {Start(), Preload(), Loaded()}, Outcome::Loaded, ""},
    });
}

// The last line logged is put in brackets after the reason: "first", "last" and an error "loading
// failed" give "loading failed (last)". It may come before the start or after the end, so the
// reason of a failed load can still grow while its outcome stands. Only the engine's errors and
// the undecodable picture get a line.
TEST(FileLoad, ErrorsAreFollowedByWhatTheEngineLastLogged)
{
    ExpectOutcomes({
        {"an error",
         {Start(), Log("moov atom not found"), End(EndReason::Error, "loading failed")},
         Outcome::Failed,
         "loading failed (moov atom not found)"},
        {"the last of several lines",
         {Start(), Log("first"), Log("last"), End(EndReason::Error, "loading failed")},
         Outcome::Failed,
         "loading failed (last)"},
        // mpv hands its log lines over apart from its events.
        {"a line that comes after the end",
         {Start(), End(EndReason::Error, "loading failed"), Log("late")},
         Outcome::Failed,
         "loading failed (late)"},
        {"a line before the load started",
         {Log("early"), Start(), End(EndReason::Error, "loading failed")},
         Outcome::Failed,
         "loading failed (early)"},
        {"an undecodable picture",
         {Start(), Log("no decoder"), Loaded(LoadedFile::PictureUndecodable)},
         Outcome::Failed,
         "its picture cannot be decoded (no decoder)"},
        // The reasons of the program's own say enough.
        {"not media", {Start(), Log("probe failed"), End(EndReason::NotMedia)}, Outcome::Failed, kNotMedia},
        {"a redirect", {Start(), Log("redirect"), End(EndReason::Redirect)}, Outcome::Failed, kRefersToOthers},
        {"stopped", {Start(), Log("cancelled"), End(EndReason::Stop)}, Outcome::Failed, kStopped},
        {"a file that asked for another",
         {Start(), RefusedOther(), Log("refused"), Preload()},
         Outcome::Failed,
         kRefersToOthers},
        {"a load that played", {Start(), Log("harmless"), Loaded()}, Outcome::Loaded, ""},
    });
}

// The load is entry 2 and the stray events carry entry 1. In the second case Start(1) is followed
// by a Loaded with no number: it belongs to entry 1, so the load stays pending. In the third,
// entry 1 starts and is stopped, then Start(2) and Loaded make the load succeed, so an earlier
// entry's end must not count as its own.
TEST(FileLoad, EventsOfAnEntryAskedForBeforeAreIgnored)
{
    // Another load, or a close, came while the earlier entry was still on its way.
    ExpectOutcomes({
        {"its end", {Start(), End(EndReason::Error, "loading failed", kEarlierEntry)}, Outcome::Pending, ""},
        {"its start and its loaded file, before this one's start",
         {Start(kEarlierEntry), Loaded()},
         Outcome::Pending,
         ""},
        {"its start, its end, then this one plays",
         {Start(kEarlierEntry), End(EndReason::Stop, {}, kEarlierEntry), Start(), Loaded()},
         Outcome::Loaded,
         ""},
        {"its end after this one played",
         {Start(), Loaded(), End(EndReason::Error, "decoding failed", kEarlierEntry)},
         Outcome::Loaded,
         ""},
        {"its end after this one failed",
         {Start(), End(EndReason::NotMedia), End(EndReason::Stop, {}, kEarlierEntry)},
         Outcome::Failed,
         kNotMedia},
    });
}

// The first verdict stands: after NotMedia, a second end with the error "late" changes neither
// outcome nor reason. Log lines and the preload hook decide nothing without a refusal. A Loaded
// that comes before Start is not remembered either, so Loaded then Start is still pending.
TEST(FileLoad, ALoadWaitsForItsAnswerAndLateEventsChangeNoOutcome)
{
    // Slow storage: the answer comes late, or not before the control gives up.
    ExpectOutcomes({
        {"nothing yet", {}, Outcome::Pending, ""},
        {"started only", {Start()}, Outcome::Pending, ""},
        {"started, with a log line and the preload hook",
         {Start(), Log("reading slowly"), Preload()},
         Outcome::Pending,
         ""},
        {"loaded file before its start", {Loaded(), Start()}, Outcome::Pending, ""},
        {"started twice, then played", {Start(), Start(), Loaded()}, Outcome::Loaded, ""},
        {"a second end after the first",
         {Start(), End(EndReason::NotMedia), End(EndReason::Error, "late")},
         Outcome::Failed,
         kNotMedia},
        {"loaded file after it failed",
         {Start(), End(EndReason::Redirect), Loaded()},
         Outcome::Failed,
         kRefersToOthers},
        {"a refusal after it failed",
         {Start(), End(EndReason::Stop), RefusedOther(), Preload()},
         Outcome::Failed,
         kStopped},
        {"an undecodable picture after it played",
         {Start(), Loaded(), Loaded(LoadedFile::PictureUndecodable)},
         Outcome::Loaded,
         ""},
        {"a refusal after it played", {Start(), Loaded(), RefusedOther(), Preload()}, Outcome::Loaded, ""},
    });
}

// The same end means something else once the file has loaded: Stop gives Failed with a reason
// before, BrokenOff with none after. Only an error has a reason here. If it comes without words
// the log line is still added, which leaves " (invalid data)" with its leading space.
TEST(FileLoad, ALoadedFileBreaksOffAtItsEnd)
{
    ExpectOutcomes({
        {"with an error",
         {Start(), Loaded(), End(EndReason::Error, "decoding failed")},
         Outcome::BrokenOff,
         "decoding failed"},
        {"with an error and a log line",
         {Start(), Loaded(), Log("invalid data"), End(EndReason::Error, "decoding failed")},
         Outcome::BrokenOff,
         "decoding failed (invalid data)"},
        {"with an error in no words, and a log line",
         {Start(), Loaded(), Log("invalid data"), End(EndReason::Error)},
         Outcome::BrokenOff,
         " (invalid data)"},
        // Nothing to tell the user.
        {"with no error", {Start(), Loaded(), Log("invalid data"), End(EndReason::Stop)}, Outcome::BrokenOff, ""},
        {"at its end", {Start(), Loaded(), End(EndReason::Eof)}, Outcome::BrokenOff, ""},
    });
}

// Two conditions must hold together: the name is exactly the load's path, and the load is still
// pending. The path is allowed before StartFile already, and refused again as soon as there is an
// outcome, even though the name has not changed.
TEST(FileLoad, TheEngineOpensOnlyTheNamedFileWhileItLoads)
{
    struct OpenCase {
        const char* what;
        std::vector<Event> events;
        std::string opened;
        bool opens;
    };
    const OpenCase cases[] = {
        {"the named file", {}, kPath, true},
        {"the named file, started", {Start()}, kPath, true},
        {"a file it names", {Start()}, "/media/other.mp4", false},
        {"an address it names", {Start()}, "http://127.0.0.1/clip.mp4", false},
        {"the named file once loaded", {Start(), Loaded()}, kPath, false},
        {"the named file once failed", {Start(), End(EndReason::NotMedia)}, kPath, false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(After(c.events).Opens(c.opened), c.opens);
    }
}

// Waiting begins with the start of the load's own entry and ends with an outcome, not with the
// FileLoaded call: after LoadedFile::Closed the load is undecided, so the answer is still true.
TEST(FileLoad, ItsLoadedFileIsAwaitedOnlyOnceStartedAndUndecided)
{
    struct AwaitCase {
        const char* what;
        std::vector<Event> events;
        bool awaits;
    };
    const AwaitCase cases[] = {
        {"not started", {}, false},
        {"an earlier entry started", {Start(kEarlierEntry)}, false},
        {"started", {Start()}, true},
        {"closed again as it loaded", {Start(), Loaded(LoadedFile::Closed)}, true},
        {"loaded", {Start(), Loaded()}, false},
        {"failed", {Start(), End(EndReason::Stop)}, false},
    };
    for (const AwaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(After(c.events).AwaitsFileLoaded(), c.awaits);
    }
}

// The answer is true only for the call that makes the load fail, so a caller can act on it once.
// Before a refusal it is false and the load goes on; after the failure it is false while the
// reason stays.
TEST(FileLoad, AFileThatAskedForAnotherIsRefusedAtThePreloadHookOnce)
{
    FileLoad load(kPath, kEntry);
    load.StartFile(kEntry);
    EXPECT_FALSE(load.FailIfReferredToOthers()) << "nothing asked for yet";
    load.OtherFileRefused();
    EXPECT_TRUE(load.FailIfReferredToOthers());
    EXPECT_FALSE(load.FailIfReferredToOthers()) << "the load has failed already";
    EXPECT_EQ(load.Reason(), kRefersToOthers);
}
// An empty text means there is no objection and leaves the load pending. The first text that is
// not empty fails it, and a later one neither counts nor replaces the reason.
TEST(FileLoad, AFileRefusedBeforeDecodingFailsOnceWithTheReasonGiven)
{
    FileLoad load(kPath, kEntry);
    load.StartFile(kEntry);
    EXPECT_FALSE(load.FailBeforeDecoding("")) << "nothing to refuse it for";
    EXPECT_EQ(load.GetOutcome(), Outcome::Pending);
    // Logged before the refusal on purpose: the reason checked at the end has no bracketed line,
    // unlike that of a picture the engine could not decode.
    load.ErrorLog("a line the engine logged");
    EXPECT_TRUE(load.FailBeforeDecoding("its picture would take too much"));
    EXPECT_FALSE(load.FailBeforeDecoding("again")) << "the load has failed already";
    EXPECT_EQ(load.GetOutcome(), Outcome::Failed);
    EXPECT_EQ(load.Reason(), "its picture would take too much");
}
} // namespace

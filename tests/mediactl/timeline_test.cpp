// The panes' moment line, each pane's place on it and what a pane says of its moment,
// alone: no engine, no Qt. The line is given a queue the test runs itself and a command
// moment it sets.
#include "mediactl/momentcaption.h"
#include "mediactl/momentline.h"
#include "mediactl/panetimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Clock = MomentLine::Clock;
using Place = PaneTimeline::Place;
using std::chrono::milliseconds;

// --- Frames ---------------------------------------------------------------------------

struct FrameRateCase {
    const char* name;
    double fps;
};

// Each rate below runs the whole test once; GetParam() hands over its case.
class FrameGrid : public testing::TestWithParam<FrameRateCase> {};

// Each frame starts where its number says, also a rounding short of it and at its very
// end, at the rates of film, PAL, NTSC and their doubles, up to an hour in.
TEST_P(FrameGrid, EveryInstantIsInTheFrameItsNumberSays)
{
    const double fps = GetParam().fps;
    // An hour is long enough that no checked frame reaches the end: even at the slowest rate frame
    // 86300 starts at 86300 * 1001 / 24000, about 3599.4 s.
    PaneTimeline timeline(ClipTiming{.frameRate = fps, .duration = 3600});
    for (std::int64_t frame : {0LL, 1LL, 2LL, 59LL, 1000LL, 1001LL, 23999LL, 86299LL}) {
        SCOPED_TRACE(frame);
        const double start = static_cast<double>(frame) / fps;
        EXPECT_EQ(timeline.FrameNumber(start), frame);
        // Dividing a frame number by the rate may land just under the true start, where plain
        // rounding down would give the frame before. For frame 0 the instant is even slightly
        // negative and must still count as frame 0.
        EXPECT_EQ(timeline.FrameNumber(start - 1e-9), frame) << "a rounding short of its start";
        EXPECT_EQ(timeline.FrameNumber(start + 0.5 / fps), frame);
        // Limits the allowance from the other side: the last thousandth of a frame, about 17
        // microseconds at 60 fps, still belongs to this frame, so the tolerance has to stay well
        // under that.
        EXPECT_EQ(timeline.FrameNumber(start + 0.999 / fps), frame);
        EXPECT_EQ(timeline.FrameNumber(start + 1.0 / fps), frame + 1);
        EXPECT_NEAR(timeline.FrameStart(start + 0.7 / fps), start, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameGrid,
                         testing::Values(FrameRateCase{"film_23_976", 24000.0 / 1001}, FrameRateCase{"film", 24},
                                         FrameRateCase{"pal", 25}, FrameRateCase{"ntsc_29_97", 30000.0 / 1001},
                                         FrameRateCase{"thirty", 30}, FrameRateCase{"fifty", 50},
                                         FrameRateCase{"sixty", 60}),
                         [](const testing::TestParamInfo<FrameRateCase>& info) {
                             // gtest takes only letters, digits and underscores in these names and
                             // needs them to be unique, hence film_23_976 without a dot.
                             return std::string(info.param.name);
                         });

TEST(PaneTimeline, AVariableRateHasNoGridOfFramesButKeepsItsEnd)
{
    PaneTimeline timeline(ClipTiming{.frameRate = 46.667, .duration = 6});
    // While the rate still counts, instants snap to the grid: 1.01 * 46.667 is about 47.13, so
    // frame 47 is the one shown.
    EXPECT_NEAR(timeline.FrameStart(1.01), 47 / 46.667, 1e-9);
    timeline.MarkVariable();
    EXPECT_TRUE(timeline.Variable());
    EXPECT_EQ(timeline.FrameDuration(), 0.0);
    EXPECT_EQ(timeline.FrameStart(1.01), 1.01) << "the engine finds the frame of the instant";
    // With no grid there is no last frame start to stop at, so an instant past the end is held at
    // the duration itself, and the duration already counts as After.
    EXPECT_EQ(timeline.InstantAt(9), 6.0);
    EXPECT_EQ(timeline.PlaceOf(6), Place::After);
}

TEST(PaneTimeline, WithoutAFrameRateAnInstantIsItsOwnFrame)
{
    PaneTimeline timeline(ClipTiming{.frameRate = 0, .duration = 10});
    EXPECT_EQ(timeline.FrameStart(3.217), 3.217);
    EXPECT_EQ(timeline.FrameDuration(), 0.0);
    // With no frame length to take off, the last frame start falls together with the duration.
    EXPECT_EQ(timeline.LastFrameStart(), 10.0);
    // A rate no picture has says nothing either.
    EXPECT_EQ(PaneTimeline(ClipTiming{.frameRate = 90000}).FrameDuration(), 0.0);
}

// --- Moments, offsets and ends ---------------------------------------------------------

struct PlaceCase {
    // Added to a moment to give the instant in the file: offset 2 at moment 7.5 is instant 9.5.
    double offset;
    double moment;
    Place place;
    // The instant after clamping to the file, from 0 to the start of its last frame.
    double instant;
};

// A 10 s clip at 25 frames a second, its last frame at 9.96 s.
TEST(PaneTimeline, AMomentShowsTheFileWithinItsFirstAndLastFrames)
{
    // The end is the start of the last frame, 10 - 1/25 = 9.96, and that instant is already After.
    // With offset -3, moment 12.9 is instant 9.9 and Within, while moment 13 would be instant 10
    // and is held at 9.96.
    const PlaceCase cases[] = {
        {0, 0, Place::Within, 0},       {0, 4.321, Place::Within, 4.321}, {0, -1, Place::Before, 0},
        {0, 9.95, Place::Within, 9.95}, {0, 9.96, Place::After, 9.96},    {0, 25, Place::After, 9.96},
        {2, 7.5, Place::Within, 9.5},   {2, 8, Place::After, 9.96},       {-3, 2, Place::Before, 0},
        {-3, 3, Place::Within, 0},      {-3, 12.9, Place::Within, 9.9},   {-3, 13, Place::After, 9.96},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + ", moment " + std::to_string(c.moment));
        PaneTimeline timeline(ClipTiming{.frameRate = 25, .duration = 10});
        timeline.SetOffset(c.offset);
        EXPECT_EQ(timeline.PlaceOf(c.moment), c.place);
        EXPECT_NEAR(timeline.InstantAt(c.moment), c.instant, 1e-9);
        // Going back takes the offset off the clamped instant, so a moment outside the file does
        // not come back as itself: with offset -3, moment 2 is held at instant 0, which is moment
        // 3.
        EXPECT_NEAR(timeline.MomentOf(timeline.InstantAt(c.moment)), c.instant - c.offset, 1e-9);
    }
}

TEST(PaneTimeline, ALengthNotYetKnownHoldsNoEnd)
{
    // The duration is left out, which means unknown and not zero: even a million seconds in is
    // Within until SetDuration gives the end.
    PaneTimeline timeline(ClipTiming{.frameRate = 30});
    EXPECT_EQ(timeline.PlaceOf(1e6), Place::Within);
    timeline.SetDuration(2);
    EXPECT_EQ(timeline.PlaceOf(5), Place::After);
    // Two seconds at 30 fps are frames 0 to 59, so the place to stop is the start of frame 59.
    EXPECT_NEAR(timeline.InstantAt(5), 59.0 / 30, 1e-9);
}

TEST(PaneTimeline, AStillShowsItsPictureAtEveryMomentAndAnAnimationPlays)
{
    // Both are images; the duration tells them apart. With 0 there is one picture, which has no
    // Before or After, and with a length the usual clamping applies.
    PaneTimeline still(ClipTiming{.frameRate = 1, .duration = 0, .image = true});
    PaneTimeline animation(ClipTiming{.frameRate = 10, .duration = 3, .image = true});
    for (double moment : {-5.0, 0.0, 2.5, 100.0}) {
        EXPECT_EQ(still.PlaceOf(moment), Place::Within);
        EXPECT_EQ(still.InstantAt(moment), 0.0);
    }
    EXPECT_NEAR(animation.InstantAt(2.5), 2.5, 1e-9);
    EXPECT_EQ(animation.PlaceOf(100), Place::After);
}

TEST(PaneTimeline, PlayingGoesOnWithTheLineAndStandingStays)
{
    PaneTimeline timeline(ClipTiming{.frameRate = 25, .duration = 60});
    EXPECT_FALSE(timeline.Playing());
    EXPECT_EQ(timeline.MomentAt(1000), 0.0) << "a new file stands at its start";
    // StandAt takes a moment, whereas Play and Stand take a position on the line. Play(100)
    // therefore ties moment 5 to position 100, and position 101.5 is moment 6.5.
    timeline.StandAt(5);
    timeline.Play(100);
    EXPECT_TRUE(timeline.Playing());
    EXPECT_DOUBLE_EQ(timeline.MomentAt(101.5), 6.5);
    // The inverse of MomentAt while playing: moment 10 is 5 past the tie, so it falls at 100 + 5.
    EXPECT_DOUBLE_EQ(timeline.LinePositionOf(10), 105);
    timeline.Play(150); // playing already: no new start
    EXPECT_DOUBLE_EQ(timeline.MomentAt(101.5), 6.5);
    // Freezes the moment reached at position 102, 5 + 2 = 7, whatever position is asked about
    // later.
    timeline.Stand(102);
    EXPECT_FALSE(timeline.Playing());
    EXPECT_DOUBLE_EQ(timeline.MomentAt(500), 7);
}

// --- The line --------------------------------------------------------------------------

// The line's host, run by the test: posted work waits until the test runs it.
struct TestHost {
    // What the line takes as the time of a command. It stands still unless a test sets it, so the
    // expected positions can be exact.
    Clock::time_point moment = Clock::now();
    struct Posted {
        // Kept for tests to look at; RunPosted does not wait for it and runs the work in the order
        // posted.
        Clock::time_point when;
        std::function<void()> work;
    };
    std::vector<Posted> posted;

    MomentLine::Host Host()
    {
        // Both callbacks hold this host's address, so the host has to outlive the line; the tests
        // declare it first for that reason.
        return {.post =
                    [this](Clock::time_point when, std::function<void()> work) {
                        posted.push_back({when, std::move(work)});
                    },
                .commandMoment = [this] { return moment; }};
    }
    // Runs what is posted, and what that posts, in turn.
    void RunPosted()
    {
        while (!posted.empty()) {
            // The batch is moved out before it runs, because work may post more, and growing the
            // vector being looped over would invalidate the loop.
            std::vector<Posted> now = std::move(posted);
            posted.clear();
            for (Posted& work : now)
                work.work();
        }
    }
};

struct TestPane : MomentLine::Pane {
    double fps = 25;
    bool ready = true;
    std::vector<Clock::time_point> starts;
    int woken = 0;
    int speedChanges = 0;

    double FrameRate() const override { return fps; }
    bool ReadyToStart() const override { return ready; }
    void Start(Clock::time_point start) override { starts.push_back(start); }
    void Woken() override { ++woken; }
    void SpeedChanged() override { ++speedChanges; }
    bool Silenced() const override { return false; }
    // Empty by default, meaning the pane sets no bounds for seeks.
    std::optional<std::pair<double, double>> reach;
    std::optional<std::pair<double, double>> Reach() const override { return reach; }
};

TEST(MomentLine, RunsAtItsSpeedFromTheMomentOfTheCommandThatSetIt)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    const Clock::time_point t0 = host.moment;
    // Where the line's zero lies is left open; the checks compare positions with this one.
    const double p0 = line->PositionAt(t0);
    EXPECT_NEAR(line->PositionAt(t0 + milliseconds(1500)) - p0, 1.5, 1e-9);

    struct Change {
        int atMs;
        double speed;
        double positionAfter2s; // from t0 + at, two seconds on
    };
    // At 1 s: half speed; at 3 s: four times; at 5 s: back to 1; the line is continuous.
    const Change changes[] = {{1000, 0.5, 1.0}, {3000, 4.0, 8.0}, {5000, 1.0, 2.0}};
    // The line runs at speed 1 until the first change, one second after t0.
    double expected = p0 + 1.0;
    for (const Change& change : changes) {
        host.moment = t0 + milliseconds(change.atMs);
        const double before = line->PositionAt(host.moment);
        EXPECT_NEAR(before, expected, 1e-6);
        line->SetSpeed(change.speed);
        EXPECT_NEAR(line->PositionAt(host.moment), before, 1e-9) << "continuous at the change";
        EXPECT_NEAR(line->PositionAt(host.moment + milliseconds(2000)) - before, change.positionAfter2s, 1e-6);
        // TimeOf undoes PositionAt at the current speed: at four times, one second of line takes a
        // quarter of a second.
        EXPECT_NEAR(std::chrono::duration<double>(line->TimeOf(before + 1.0) - host.moment).count(), 1.0 / change.speed,
                    1e-6);
        // Holds only because the changes are two seconds apart. The positions at the changes are
        // 1, then 1 + 0.5 * 2 = 2, then 2 + 4 * 2 = 10, all counted from p0.
        expected = before + change.speed * 2.0;
    }
}

TEST(MomentLine, KeepsItsSpeedWithinAQuarterAndFourTimesAndTellsItsPanes)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    TestPane pane;
    line->Add(pane);
    // The order matters for the count: -1 and NaN come when the speed is already 0.25 and so tell
    // the panes nothing. The changes are to 2, 4, 0.25 and 1, four in all.
    const std::pair<double, double> cases[] = {{2, 2}, {10, 4}, {0.1, 0.25}, {-1, 0.25}, {NAN, 0.25}, {1, 1}};
    int told = 0;
    for (const auto& [asked, speed] : cases) {
        const double before = line->Speed();
        line->SetSpeed(asked);
        EXPECT_EQ(line->Speed(), speed) << asked;
        told += line->Speed() != before;
    }
    EXPECT_EQ(pane.speedChanges, told) << "once for each change, not for a speed it has";
}

TEST(MomentLine, KeepsSeeksAndStepsWithinThePanesReach)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    EXPECT_EQ(line->WithinReach(-7), -7) << "no pane, no bounds";
    TestPane early, late, still;
    early.reach = std::pair(0.0, 9.96);
    late.reach = std::pair(-2.0, 30.0); // its offset puts its start 2 s before the moment's 0
    line->Add(early);
    line->Add(still); // a still shows at every moment and bounds nothing
    EXPECT_EQ(line->WithinReach(-1), 0.0);
    EXPECT_EQ(line->WithinReach(12), 9.96);
    line->Add(late);
    // The reach is the union of the panes' reaches, from the earliest start to the latest end, so
    // moment 12 is now allowed although it lies past the first pane's end.
    EXPECT_EQ(line->WithinReach(-5), -2.0);
    EXPECT_EQ(line->WithinReach(12), 12.0);
    EXPECT_EQ(line->WithinReach(31), 30.0);
}

TEST(MomentLine, AFrameIsOneOfThePaneWithTheMostFramesASecond)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    EXPECT_DOUBLE_EQ(line->FrameStep(), 1.0 / 30) << "no pane";
    TestPane film, pal, sound;
    film.fps = 24;
    pal.fps = 25;
    // A rate of 0 stands for a pane without frames; it must not become a step of 1/0.
    sound.fps = 0;
    line->Add(film);
    line->Add(sound);
    EXPECT_DOUBLE_EQ(line->FrameStep(), 1.0 / 24);
    line->Add(pal);
    EXPECT_DOUBLE_EQ(line->FrameStep(), 1.0 / 25);
    EXPECT_TRUE(line->HasFrameRate());
    line->Remove(pal);
    line->Remove(film);
    EXPECT_DOUBLE_EQ(line->FrameStep(), 1.0 / 30) << "only a pane without frames";
    EXPECT_FALSE(line->HasFrameRate());
}

TEST(MomentLine, PanesOfOneCommandStartTogetherOnceEveryOneIsReady)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    TestPane panes[4];
    for (TestPane& pane : panes)
        line->Add(pane);
    panes[2].ready = false; // its seek is still under way
    for (TestPane& pane : panes)
        line->JoinStart(pane);
    EXPECT_TRUE(line->Starting(panes[0]));
    host.RunPosted();
    for (const TestPane& pane : panes)
        EXPECT_TRUE(pane.starts.empty()) << "none starts before the last is ready";

    panes[2].ready = true;
    // The test flips the flag by hand, so the line has to be told to look at its panes again.
    line->ReadyChanged();
    host.RunPosted();
    for (const TestPane& pane : panes) {
        ASSERT_EQ(pane.starts.size(), 1u);
        EXPECT_EQ(pane.starts[0], panes[0].starts[0]) << "one moment for all";
        // The shared start lies at least the lead after the command, leaving the panes time to get
        // ready for it.
        EXPECT_GE(pane.starts[0], host.moment + MomentLine::kStartLead);
        EXPECT_FALSE(line->Starting(pane));
    }
}

TEST(MomentLine, APaneThatLeavesAStartNoLongerHoldsTheOthers)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    TestPane waiting, unready;
    unready.ready = false;
    line->Add(waiting);
    line->Add(unready);
    line->JoinStart(waiting);
    line->JoinStart(unready);
    host.RunPosted();
    EXPECT_TRUE(waiting.starts.empty());
    // No ReadyChanged follows: leaving has to be enough to let the remaining pane start.
    line->LeaveStart(unready); // paused before its seek ended
    host.RunPosted();
    EXPECT_EQ(waiting.starts.size(), 1u);
    EXPECT_TRUE(unready.starts.empty());

    // A pane taken off the line leaves its start with it.
    line->JoinStart(unready);
    line->Remove(unready);
    unready.ready = true;
    line->ReadyChanged();
    host.RunPosted();
    EXPECT_TRUE(unready.starts.empty());
}

TEST(MomentLine, WakesAPaneOnceAtTheLastTimeItAskedFor)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    TestPane pane, gone;
    line->Add(pane);
    line->Add(gone);
    line->WakeAt(pane, host.moment + milliseconds(500));
    line->WakeAt(pane, host.moment + milliseconds(800));
    line->WakeAt(gone, host.moment + milliseconds(300));
    // Asking again does not take back the earlier post. The work for 500 ms still runs below and
    // has to find itself out of date, or the pane would be woken twice.
    ASSERT_EQ(host.posted.size(), 3u);
    EXPECT_EQ(host.posted[1].when, host.moment + milliseconds(800));
    // Its wake is still in the host's queue, so that work must not reach a pane that has been
    // removed.
    line->Remove(gone);
    host.RunPosted();
    EXPECT_EQ(pane.woken, 1);
    EXPECT_EQ(gone.woken, 0);
    line->WakeAt(pane, host.moment);
    line->CancelWake(pane);
    host.RunPosted();
    EXPECT_EQ(pane.woken, 1);
}

// A pane playing on the line keeps the line's moment through its speed changes, so panes
// that play together stay on one moment at every speed.
TEST(MomentLine, PanesPlayingTogetherKeepOneMomentThroughSpeedChanges)
{
    TestHost host;
    const auto line = MomentLine::Create(host.Host());
    const Clock::time_point t0 = host.moment;
    PaneTimeline a(ClipTiming{.frameRate = 24, .duration = 60}), b(ClipTiming{.frameRate = 60, .duration = 60});
    b.SetOffset(0.5);
    a.StandAt(3);
    b.StandAt(3);
    // Playing is tied to a line position and not to a time, so the speed changes below need no
    // call to either timeline.
    a.Play(line->PositionAt(t0));
    b.Play(line->PositionAt(t0));
    for (const auto& [atMs, speed] : std::vector<std::pair<int, double>>{{400, 2.0}, {900, 0.25}, {2500, 1.1}}) {
        host.moment = t0 + milliseconds(atMs);
        line->SetSpeed(speed);
    }
    const double position = line->PositionAt(t0 + milliseconds(4000));
    // 0.4 s at 1, 0.5 s at 2, 1.6 s at 0.25, 1.5 s at 1.1.
    const double moment = 3 + 0.4 + 1.0 + 0.4 + 1.65;
    EXPECT_NEAR(a.MomentAt(position), moment, 1e-6);
    EXPECT_NEAR(b.MomentAt(position), moment, 1e-6);
    // The offset shifts only the instant in the file: at the shared moment 6.45 the second pane
    // shows 6.95.
    EXPECT_NEAR(b.InstantAt(b.MomentAt(position)), moment + 0.5, 1e-6);
}

// --- The caption ------------------------------------------------------------------------

struct CaptionCase {
    const char* name;
    // Filled by position in the cases: moment, frame number, offset, speed, heard alone, small
    // pane. The last two are both bool, so swapping them would still compile.
    MomentCaptionFacts facts;
    const char* caption;
};

// The moment to the millisecond its frame starts in (never rounded up into the next),
// the hour dropped on a small pane while it is 0, the offset signed, the speed and the
// pane heard alone on a line of their own.
TEST(MomentCaption, SaysTheMomentFrameOffsetSpeedAndThePaneHeard)
{
    // A frame of -1 leaves the number out, and an offset of 0 or a speed of 1 adds nothing. Digits
    // past the millisecond are cut: 65.4321 reads 1:05.432. A small pane drops a zero hour from
    // the offset too, so 2.25 reads +0:02.250.
    const CaptionCase cases[] = {
        {"the start", {0.0, 0, 0.0, 1.0, false, false}, "0:00:00.000  #0"},
        {"a frame start a rounding short", {1001 / 30000.0 * 3 - 1e-9, 3, 0.0, 1.0, false, false}, "0:00:00.100  #3"},
        {"small pane", {65.4321, 1962, 0.0, 1.0, false, true}, "1:05.432  #1962"},
        {"small pane an hour in", {3725.5, 111765, 0.0, 1.0, false, true}, "1:02:05.500  #111765"},
        {"a still", {2.0, -1, 0.0, 1.0, false, false}, "0:00:02.000"},
        {"an offset back", {1.0, 30, -0.5, 1.0, false, false}, "0:00:01.000  #30\n-0:00:00.500"},
        {"an offset on", {1.0, 30, 2.25, 1.0, false, true}, "0:01.000  #30\n+0:02.250"},
        {"the speed and the pane heard", {1.0, 30, 0.0, 0.5, true, false}, "0:00:01.000  #30\n×0.50  ♪"},
        {"the pane heard alone", {1.0, 30, 0.0, 1.0, true, false}, "0:00:01.000  #30\n♪"},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(MomentCaption(c.facts), c.caption) << c.name;
}

} // namespace

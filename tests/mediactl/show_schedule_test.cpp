// When frames are shown after a 再生: each engine times the first frame after a start a
// few milliseconds off the pace of the ones after it, by an amount of its own, and its
// clock has an origin of its own. Panes started together must show their frames together
// all the same, from the second frame on, for as long as they play.
#include "mediactl/showschedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = ShowSchedule::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr Clock::duration kInterval = microseconds(33367); // 29.97 fps

// An engine's timing: its own clock's origin, its frames on its pace after the first,
// which it times firstOff away from that pace.
struct EngineTiming {
    const char* name;
    Clock::duration origin;
    Clock::duration firstOff;
};

Clock::time_point Due(const EngineTiming& engine, long long frame)
{
    return Clock::time_point{} + engine.origin + frame * kInterval + (frame == 0 ? engine.firstOff : Clock::duration{});
}

TEST(ShowSchedule, PanesStartedTogetherShowEachFrameAtTheStartsGridWhateverTheirEnginesFirstTiming)
{
    const Clock::time_point firstFrame = Clock::time_point{} + std::chrono::seconds(100);
    const EngineTiming engines[] = {
        {"on its pace", milliseconds(40), {}},
        {"first frame 5.7 ms early", milliseconds(37), microseconds(-5667)},
        {"first frame 7.7 ms early", milliseconds(12), microseconds(-7676)},
        {"first frame 3 ms late", milliseconds(90), microseconds(3000)},
        {"first frame nearly half a frame early", milliseconds(3), microseconds(-16000)},
    };
    for (const EngineTiming& engine : engines) {
        SCOPED_TRACE(engine.name);
        ShowSchedule schedule;
        schedule.StartAt(firstFrame, kInterval);
        EXPECT_EQ(schedule.ShowTime(Due(engine, 0)), firstFrame);
        for (long long frame = 1; frame < 300; ++frame)
            ASSERT_EQ(schedule.ShowTime(Due(engine, frame)), firstFrame + frame * kInterval) << "frame " << frame;
    }
}

TEST(ShowSchedule, AFramePassedOverAfterTheFirstLeavesTheRestOnTheGrid)
{
    const EngineTiming engine{"first frame 6 ms early", milliseconds(25), microseconds(-6000)};
    const Clock::time_point firstFrame = Clock::time_point{} + std::chrono::seconds(7);
    ShowSchedule schedule;
    schedule.StartAt(firstFrame, kInterval);
    schedule.ShowTime(Due(engine, 0));
    // Frames 1 and 2 were passed over, not shown.
    EXPECT_EQ(schedule.ShowTime(Due(engine, 3)), firstFrame + 3 * kInterval);
    EXPECT_EQ(schedule.ShowTime(Due(engine, 4)), firstFrame + 4 * kInterval);
}

TEST(ShowSchedule, EachStartSetsItsOwnGridAndFollowingTheEngineShowsFramesWhenItTimesThem)
{
    const EngineTiming engine{"first frame 5 ms early", milliseconds(60), microseconds(-5000)};
    ShowSchedule schedule;
    // Before any start, and after following the engine again: its timing as it is.
    EXPECT_EQ(schedule.ShowTime(Due(engine, 0)), Due(engine, 0));
    schedule.StartAt(Clock::time_point{} + std::chrono::seconds(1), kInterval);
    schedule.ShowTime(Due(engine, 0));
    schedule.ShowTime(Due(engine, 1));
    schedule.FollowEngine();
    EXPECT_EQ(schedule.ShowTime(Due(engine, 2)), Due(engine, 2));

    // Paused and started again: the grid of the new start, not of the old.
    const Clock::time_point again = Clock::time_point{} + std::chrono::seconds(5) + microseconds(123);
    schedule.StartAt(again, kInterval);
    EXPECT_EQ(schedule.ShowTime(Due(engine, 0)), again);
    EXPECT_EQ(schedule.ShowTime(Due(engine, 1)), again + kInterval);
    EXPECT_EQ(schedule.ShowTime(Due(engine, 2)), again + 2 * kInterval);
}

} // namespace

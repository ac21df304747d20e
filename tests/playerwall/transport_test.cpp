// The control panel's group commands on the four panes, continuous play at the end of a
// stream and the always-on-top box: on real clips where what the panes do is the point,
// on the test double where a pane must fail.
#include "main_window_harness.h"
#include "message_boxes.h"
#include "recording_control.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool Muted(CMediaPlayer2& pane)
{
    // Reads back the property that the Mute and Sound on buttons set, as kGuardedCommands lists
    // them. Starting from FALSE gives a defined answer even if the call leaves the variable alone.
    BOOL muted = FALSE;
    pane.InvokeHelper(1089, DISPATCH_PROPERTYGET, VT_BOOL, &muted, nullptr);
    return muted != FALSE;
}

std::vector<double> Positions(TestableMainWindow& dlg)
{
    // Element i belongs to pane i. Callers compare these vectors exactly, without a tolerance, so
    // a held position has to be the very same number.
    std::vector<double> positions;
    for (int i = 0; i < 4; ++i)
        positions.push_back(Position(dlg.Pane(i)));
    return positions;
}

// Waits until the positions stop moving (a pause reaches the engine a little later).
std::vector<double> SettledPositions(TestableMainWindow& dlg)
{
    std::vector<double> last = Positions(dlg);
    // Each round pumps for 100 ms and compares with the sample before it; two equal samples end
    // the wait. If the wait runs out, the latest sample is returned without a failure, so callers
    // have to check themselves that the positions hold. Clips that have reached their end look
    // settled as well.
    WaitFor([&] {
        Pump(100);
        std::vector<double> now = Positions(dlg);
        bool same = now == last;
        last = now;
        return same;
    });
    return last;
}

void LoadFourClips(TestableMainWindow& dlg)
{
    const char* clips[] = {"red_320x240.mp4", "blue_640x360.mp4", "anamorphic_352x288.mp4", "rotated_90.mp4"};
    // The files are set directly on the panes rather than dropped on the window, so the layout is
    // asked for here, once all four are loaded.
    for (int i = 0; i < 4; ++i)
        dlg.Pane(i).SetFileName(Clip(clips[i]).c_str());
    dlg.LayoutPanes();
}

// --- Real clips ----------------------------------------------------------------------

TEST(GroupTransport, PlayPauseStopAndMuteReachAllFourPanes)
{
    // No RecordingControls is made in this test, so the panes are the real ones. The answerer is
    // declared outside the run so that its texts can still be read afterwards.
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadFourClips(dlg);
        EXPECT_EQ(Positions(dlg), std::vector<double>(4, 0.0));

        Click(dlg, IDC_PLAY);
        // All four positions must have reached 0.2 in the same sample; a single pane that lags
        // keeps the wait going.
        EXPECT_TRUE(WaitFor([&] {
            for (double p : Positions(dlg))
                if (p < 0.2)
                    return false;
            return true;
        })) << "not every pane plays";

        Click(dlg, IDC_PAUSE);
        const std::vector<double> paused = SettledPositions(dlg);
        // A clip that has run out stands still too, so each position must lie before the end for
        // the comparison below to show that the pause worked.
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(paused[static_cast<size_t>(i)], 1.9)
                << "pane " << i << " reached its end: the hold proves nothing";
        Pump(500);
        EXPECT_EQ(Positions(dlg), paused);

        // Stopped from the middle: all rewound, and they stay there.
        Click(dlg, IDC_PLAY);
        // Gives the panes time to move on from the paused position, so that Stop interrupts
        // playback.
        Pump(200);
        Click(dlg, IDC_STOP);
        // Checked without any wait: the rewind has to be visible as soon as the click returns. The
        // second check, 500 ms later, catches an engine that moves on afterwards.
        EXPECT_EQ(Positions(dlg), std::vector<double>(4, 0.0));
        Pump(500);
        EXPECT_EQ(Positions(dlg), std::vector<double>(4, 0.0));

        Click(dlg, IDC_MUTE);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Muted(dlg.Pane(i))) << "pane " << i;
        Click(dlg, IDC_SOUND_ON);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(Muted(dlg.Pane(i))) << "pane " << i;
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

TEST(GroupTransport, EmptyPanesDoNotKeepTheCommandsFromTheLoadedOne)
{
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // Panes 0, 1 and 3 are empty: they fail Play and Pause.
        dlg.Pane(2).SetFileName(Clip("red_320x240.mp4").c_str());
        Click(dlg, IDC_PLAY);
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(2)) > 0.2; }));
        Click(dlg, IDC_PAUSE);
        // Settles on all four panes but keeps only the loaded one; the empty panes have no
        // playback to hold.
        const double paused = SettledPositions(dlg)[2];
        Pump(300);
        EXPECT_EQ(Position(dlg.Pane(2)), paused);
        Click(dlg, IDC_MUTE);
        EXPECT_TRUE(Muted(dlg.Pane(2)));
        Click(dlg, IDC_SOUND_ON);
        EXPECT_FALSE(Muted(dlg.Pane(2)));
        Click(dlg, IDC_STOP);
        EXPECT_EQ(Position(dlg.Pane(2)), 0.0);
    });
    // The empty panes' failures must also be silent: one message box for any of the five clicks
    // would fail this.
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

// --- Panes that fail -----------------------------------------------------------------

struct GuardedCommand {
    const char* name;
    int button;
    DISPID dispid;
    // The argument in the text form the double records, empty for calls that take none. Mute and
    // Sound on share one dispid and differ only here.
    const char* argument;
};

const GuardedCommand kGuardedCommands[] = {
    {"Play", IDC_PLAY, 2001, ""},
    {"Pause", IDC_PAUSE, 2002, ""},
    {"Mute", IDC_MUTE, 1089, "1"},
    {"SoundOn", IDC_SOUND_ON, 1089, "0"},
};

class GuardedCommandTest : public testing::TestWithParam<GuardedCommand> {};

TEST_P(GuardedCommandTest, FailingPanesArePassedOverSilently)
{
    const GuardedCommand& command = GetParam();
    // The sets cover the first pane, two in the middle, the last and all four, so a loop that
    // stops at a failure is caught wherever it happens.
    for (const std::vector<int>& failingPanes : std::vector<std::vector<int>>{{0}, {1, 2}, {3}, {0, 1, 2, 3}}) {
        // Made anew in each round, so the failures registered for one set do not carry over into
        // the next.
        RecordingControls doubles;
        for (int pane : failingPanes)
            doubles.failing.insert({pane, command.dispid});
        MessageBoxAnswerer answerer;
        RunMainWindow([&](TestableMainWindow& dlg) {
            // Marks the end of the calls made while the window opened, so that only those caused
            // by the click are compared.
            size_t from = doubles.calls.size();
            Click(dlg, command.button);
            Pump(50);
            std::vector<ControlCall> expected;
            for (int pane = 0; pane < 4; ++pane)
                expected.push_back({pane, command.dispid, command.argument});
            // A failing call is recorded like any other, so the same four calls are expected
            // whichever panes fail.
            EXPECT_EQ(doubles.CallsSince(from), expected) << failingPanes.size() << " failing";
        });
        EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, GuardedCommandTest, testing::ValuesIn(kGuardedCommands),
                         [](const auto& info) { return std::string(info.param.name); });

struct StopFailure {
    const char* name;
    std::pair<int, DISPID> failing;
    // The calls expected from the click, up to and including the one that fails.
    std::vector<ControlCall> calls;
};

// Stop works in two passes: 2003 on all four panes, then 1027 with 0 on all four. A failure of
// 2003 on pane 1 leaves two calls and no rewind at all; a failure of 1027 on pane 1 leaves 4 + 2 =
// 6. On pane 3 all eight calls are made, as in a full success, so there only the message tells the
// difference.
const StopFailure kStopFailures[] = {
    {"StopFailsOnPane1", {1, 2003}, {{0, 2003, ""}, {1, 2003, ""}}},
    {"RewindFailsOnPane1",
     {1, 1027},
     {{0, 2003, ""}, {1, 2003, ""}, {2, 2003, ""}, {3, 2003, ""}, {0, 1027, "0"}, {1, 1027, "0"}}},
    {"RewindFailsOnPane3",
     {3, 1027},
     {{0, 2003, ""},
      {1, 2003, ""},
      {2, 2003, ""},
      {3, 2003, ""},
      {0, 1027, "0"},
      {1, 1027, "0"},
      {2, 1027, "0"},
      {3, 1027, "0"}}},
};

class StopFailureTest : public testing::TestWithParam<StopFailure> {};

// Stop is one sequence: the first failure ends it and is reported once.
TEST_P(StopFailureTest, EndsTheSequenceAndIsReportedOnce)
{
    RecordingControls doubles;
    // Can be set before the window opens, because the initialisation uses neither 2003 nor 1027
    // and so is not disturbed.
    doubles.failing.insert(GetParam().failing);
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        size_t from = doubles.calls.size();
        Click(dlg, IDC_STOP);
        Pump(50);
        EXPECT_EQ(doubles.CallsSince(from), GetParam().calls);
        EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    });
    const std::string expected = "pane " + std::to_string(GetParam().failing.first) + " fails dispid " +
                                 std::to_string(GetParam().failing.second);
    // Comparing the whole list, not just its first text, is what proves that the failure is
    // reported only once.
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Failures, StopFailureTest, testing::ValuesIn(kStopFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Continuous play -----------------------------------------------------------------

TEST(ContinuousPlay, OnlyThePaneThatEndedRestartsAndOnlyWhileTheBoxIsTicked)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        for (int pane = 0; pane < 4; ++pane) {
            SCOPED_TRACE("unticked, pane " + std::to_string(pane));
            size_t from = doubles.calls.size();
            doubles.FireEndOfStream(pane);
            Pump(20);
            EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
        }
        // Ticking it afterwards restarts nothing that has already ended.
        size_t from = doubles.calls.size();
        Click(dlg, IDC_CONTINUOUS);
        Pump(50);
        EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});

        // Out of order and with pane 2 twice, so that a fixed order or a restart that works only
        // once per pane would show.
        for (int pane : {2, 0, 3, 1, 2}) {
            SCOPED_TRACE("ticked, pane " + std::to_string(pane));
            from = doubles.calls.size();
            doubles.FireEndOfStream(pane);
            Pump(20);
            EXPECT_EQ(doubles.CallsSince(from), (std::vector<ControlCall>{{pane, 2001, ""}}));
        }

        // A pane that fails its replay is reported; the next pane's end still replays it.
        {
            MessageBoxAnswerer answerer;
            doubles.failing.insert({2, 2001});
            from = doubles.calls.size();
            // Both ends are fired before the queue is pumped, so pane 0's replay has to survive
            // the failure of pane 2's that comes just before it.
            doubles.FireEndOfStream(2);
            doubles.FireEndOfStream(0);
            Pump(50);
            EXPECT_EQ(doubles.CallsSince(from), (std::vector<ControlCall>{{2, 2001, ""}, {0, 2001, ""}}));
            EXPECT_EQ(answerer.texts(), std::vector<std::string>{"pane 2 fails dispid 2001"});
        }

        // This click unticks the box again. Pane 2 is still registered as failing, so the last
        // check uses pane 1.
        Click(dlg, IDC_CONTINUOUS);
        from = doubles.calls.size();
        doubles.FireEndOfStream(1);
        Pump(20);
        EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
    });
}

// Counts the times the pane's position jumps back to the start while waiting.
int RestartsWithin(CMediaPlayer2& pane, int wanted, int timeoutMs)
{
    int restarts = 0;
    double last = Position(pane);
    // A drop of more than 0.2 counts as a restart: 0.9 to 0.05 does, 0.9 to 0.75 does not. The
    // wait ends as soon as the wanted number is reached, so the result cannot exceed it and means
    // "at least that many"; a smaller result means the time ran out.
    WaitFor(
        [&] {
            const double now = Position(pane);
            if (now < last - 0.2)
                ++restarts;
            last = now;
            return restarts >= wanted;
        },
        timeoutMs);
    return restarts;
}

TEST(ContinuousPlay, AShortClipStartsOverAtEachEndWhileTheBoxIsTicked)
{
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        dlg.Pane(0).SetFileName(Clip("green_short.mp4").c_str());
        dlg.Pane(1).SetFileName(Clip("red_320x240.mp4").c_str());
        Click(dlg, IDC_CONTINUOUS);
        // Played directly on the pane, since the Play button would start pane 1 as well.
        dlg.Pane(0).Play();
        EXPECT_EQ(RestartsWithin(dlg.Pane(0), 3, 20000), 3);
        // Pane 1 was never played: another pane's end does not start it.
        EXPECT_EQ(Position(dlg.Pane(1)), 0.0);

        // Unticked: the next end is the last.
        Click(dlg, IDC_CONTINUOUS);
        // One restart is tolerated, as it may already have been under way when the box was
        // unticked. Asking for two lets a second one be seen, and the 1500 ms give the last run
        // time to finish.
        EXPECT_LE(RestartsWithin(dlg.Pane(0), 2, 1500), 1);
        const double ended = Position(dlg.Pane(0));
        // The pane must rest near its end; a position back at the start would mean it had been
        // rewound.
        EXPECT_GT(ended, 0.3);
        // Expecting none means waiting the full second, because the condition that would end the
        // wait early is not met.
        EXPECT_EQ(RestartsWithin(dlg.Pane(0), 1, 1000), 0);
        // Ticked again after the end: it stays ended.
        Click(dlg, IDC_CONTINUOUS);
        EXPECT_EQ(RestartsWithin(dlg.Pane(0), 1, 1000), 0);
        EXPECT_EQ(Position(dlg.Pane(0)), ended);
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

// --- Always on top -------------------------------------------------------------------

TEST(AlwaysOnTop, TheBoxSetsAndClearsTheStateWithoutMovingOrRecreatingTheWindow)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        HWND hwnd = dlg.m_hWnd;
        // Kept to recognise the native window later: changing the flags through the widget can
        // hide or recreate it, and a new one would have a different address.
        QWindow* window = win32layer::WidgetOf(hwnd)->windowHandle();
        ASSERT_NE(window, nullptr);
        RECT before;
        GetWindowRect(hwnd, &before);
        const QRect geometry = window->geometry();
        const size_t from = doubles.calls.size();
        // Each click toggles the box, so the values are the states expected after it. The second
        // round shows that the state can be set again once it has been cleared.
        for (bool topmost : {true, false, true, false}) {
            SCOPED_TRACE(topmost ? "ticked" : "unticked");
            Click(dlg, IDC_TOPMOST);
            Pump(50);
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TOPMOST) == BST_CHECKED, topmost);
            // The box, the Win32 extended style and the Qt window flag each hold this state
            // separately, so all three are compared.
            EXPECT_EQ((GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, topmost);
            EXPECT_EQ(win32layer::WidgetOf(hwnd)->windowHandle(), window) << "the window was made again";
            EXPECT_EQ(window->flags().testFlag(Qt::WindowStaysOnTopHint), topmost);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(IsWindowVisible(hwnd));
            RECT after;
            GetWindowRect(hwnd, &after);
            EXPECT_EQ(after.left, before.left);
            EXPECT_EQ(after.top, before.top);
            EXPECT_EQ(after.right, before.right);
            EXPECT_EQ(after.bottom, before.bottom);
            // The QWindow geometry leaves out the frame, which the window rectangle above may
            // include, so a shift of the contents inside an unchanged outline is noticed too.
            EXPECT_EQ(window->geometry(), geometry);
        }
        // Nothing of the panes was touched.
        EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
    });
}

} // namespace

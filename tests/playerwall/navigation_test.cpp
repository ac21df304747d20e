// The main window's keys and wheel that move the four clips: which calls each makes on
// which panes (on the test double), what the real panes then do, and the keys the
// window had before, which keep their work.
#include "main_window_harness.h"
#include "message_boxes.h"
#include "recording_control.h"
#include "res/resource.h"

#include <QCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Sends Qt key and wheel events to the main window and checks what reaches its four panes. The
// tests with RecordingControls note the size of its call log, send input, then compare the calls
// made since with an exact list, so pane order and extra calls both count. The NavigationPanes
// tests load real clips instead and read back position, offset, rate and volume. The mouse pointer
// is shared state: the keys for one pane find it through the pointer, so PointAt has to come
// before them.
constexpr DISPID kPlaying = 5001, kRate = 5002, kVolume = 5003, kSeekBy = 5004, kStepFrames = 5005, kOffset = 5006,
                 kShiftFrames = 5007;

// A key as the user types it on the window: the character comes with it.
void Type(HWND hwnd, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    // The text has to be handed in because QKeyEvent does not work it out from the key code.
    // sendEvent delivers at once and does not take ownership, so both events can live on the stack
    // and the key has been delivered by the time this returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &press);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &release);
}

// Counts up from IDC_PANE0, so the four pane ids must stay consecutive and pane must be 0 to 3.
QWidget* PaneWidget(TestableMainWindow& dlg, int pane)
{
    return win32layer::WidgetOf(::GetDlgItem(dlg.m_hWnd, IDC_PANE0 + pane));
}

// Moves the real pointer to the middle of the pane; it stays there for later keys until something
// moves it again.
void PointAt(TestableMainWindow& dlg, int pane)
{
    QWidget* widget = PaneWidget(dlg, pane);
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
}

// Sends the wheel straight to the pane's widget and leaves the pointer where it was. The delta is
// in Qt's angle units, 120 to a notch: 120 is one notch away from the user, -240 two notches
// towards them.
void Wheel(TestableMainWindow& dlg, int pane, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* widget = PaneWidget(dlg, pane);
    const QPointF at = widget->rect().center();
    // The pixel delta is left null, so the turn is told by the angle delta alone, as with an
    // ordinary mouse wheel.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The expected log when one call goes to each pane, in the order 0 to 3. A window that went
// through the panes in another order would fail the comparison.
std::vector<ControlCall> OnAll(DISPID dispid, const std::string& argument)
{
    return {{0, dispid, argument}, {1, dispid, argument}, {2, dispid, argument}, {3, dispid, argument}};
}

// One row of the key table: the name is for the failure trace, the text is the character that
// comes with the key, and the calls are the whole log the key may leave.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    // An empty argument marks a property being read: {0, kRate, ""} asks pane 0 for its rate
    // before the new one is set on the four.
    std::vector<ControlCall> calls;
};

// --- Each key's calls, on the test double --------------------------------------------

TEST(NavigationKeys, EachKeyMakesItsCallsOnThePanesInOrder)
{
    // The number keys count from 1 and the panes from 0, so "2" leaves pane 1 at volume 0 and puts
    // the other three at -10000.
    const std::vector<ControlCall> hearSecond = {
        {0, kVolume, "-10000"}, {1, kVolume, "0"}, {2, kVolume, "-10000"}, {3, kVolume, "-10000"}};
    std::vector<ControlCall> slower = {{0, kRate, ""}};
    for (const ControlCall& call : OnAll(kRate, std::to_string(2.0 / 1.1).substr(0, 7)))
        slower.push_back(call);
    const KeyCase cases[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, "", OnAll(kSeekBy, "-5")},
        {"Right", Qt::Key_Right, Qt::NoModifier, "", OnAll(kSeekBy, "5")},
        {"Down", Qt::Key_Down, Qt::NoModifier, "", OnAll(kSeekBy, "-60")},
        {"Up", Qt::Key_Up, Qt::NoModifier, "", OnAll(kSeekBy, "60")},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, "", OnAll(kSeekBy, "-1")},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, "", OnAll(kSeekBy, "1")},
        {".", Qt::Key_Period, Qt::NoModifier, ".", OnAll(kStepFrames, "1")},
        {",", Qt::Key_Comma, Qt::NoModifier, ",", OnAll(kStepFrames, "-1")},
        {"]",
         Qt::Key_BracketRight,
         Qt::NoModifier,
         "]",
         {{0, kRate, ""}, {0, kRate, "2.2"}, {1, kRate, "2.2"}, {2, kRate, "2.2"}, {3, kRate, "2.2"}}},
        {"}",
         Qt::Key_BraceRight,
         Qt::ShiftModifier,
         "}",
         {{0, kRate, ""}, {0, kRate, "4"}, {1, kRate, "4"}, {2, kRate, "4"}, {3, kRate, "4"}}},
        {"{",
         Qt::Key_BraceLeft,
         Qt::ShiftModifier,
         "{",
         {{0, kRate, ""}, {0, kRate, "1"}, {1, kRate, "1"}, {2, kRate, "1"}, {3, kRate, "1"}}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "", OnAll(kRate, "1")},
        {"2", Qt::Key_2, Qt::NoModifier, "2", hearSecond},
        {"0", Qt::Key_0, Qt::NoModifier, "0", OnAll(kVolume, "0")},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", OnAll(kOffset, "0")},
        // Keys for one pane act on the pane under the pointer (pane 2 here) alone.
        {"Ctrl+.", Qt::Key_Period, Qt::ControlModifier, ".", {{2, kShiftFrames, "1"}}},
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, ",", {{2, kShiftFrames, "-1"}}},
        {"Ctrl+Shift+Right",
         Qt::Key_Right,
         Qt::ControlModifier | Qt::ShiftModifier,
         "",
         {{2, kOffset, ""}, {2, kOffset, "1.5"}}},
        {"Ctrl+Shift+Left",
         Qt::Key_Left,
         Qt::ControlModifier | Qt::ShiftModifier,
         "",
         {{2, kOffset, ""}, {2, kOffset, "-0.5"}}},
    };
    RecordingControls doubles;
    // The double gives these same answers however often a value is set, so each row starts from
    // them whatever the rows before it did. From rate 2.0, "]" gives 2.0 * 1.1 = 2.2, "}" gives 4
    // and "{" gives 1. From offset 0.5, Ctrl+Shift with an arrow gives 1.5 or -0.5.
    doubles.answers[kRate] = COleVariant::FromR8(2.0);
    doubles.answers[kOffset] = COleVariant::FromR8(0.5);
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // Once is enough, as no row moves the pointer. The rows that expect calls on four panes
        // also show that those keys take no notice of it.
        PointAt(dlg, 2);
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The log grows through the whole test, so each row is compared from its own starting
            // point.
            const size_t from = doubles.calls.size();
            Type(GetFocus(), c.key, c.modifiers, c.text);
            EXPECT_EQ(doubles.CallsSince(from), c.calls);
        }
    });
    // No key may have brought up a message box on the way.
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

TEST(NavigationKeys, APaneThatFailsTheCallDoesNotKeepTheOthersFromIt)
{
    RecordingControls doubles;
    // The failing panes are in the middle of the order, so the panes after them show whether the
    // window went on. The failed call is logged too, which is why the full list of four is
    // expected.
    doubles.failing = {{1, kSeekBy}, {2, kStepFrames}};
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        size_t from = doubles.calls.size();
        Type(dlg.m_hWnd, Qt::Key_Right);
        EXPECT_EQ(doubles.CallsSince(from), OnAll(kSeekBy, "5"));
        from = doubles.calls.size();
        Type(dlg.m_hWnd, Qt::Key_Period, Qt::NoModifier, ".");
        EXPECT_EQ(doubles.CallsSince(from), OnAll(kStepFrames, "1"));
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{}) << "nothing is shown, as for the group's buttons";
}

TEST(NavigationKeys, KeysForOnePaneDoNothingWithThePointerOffThePanes)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        QWidget* panel = win32layer::WidgetOf(::GetDlgItem(dlg.m_hWnd, IDC_PLAY));
        // The pointer rests on the Play button: inside the window, but on none of the panes.
        QCursor::setPos(panel->mapToGlobal(panel->rect().center()));
        const size_t from = doubles.calls.size();
        Type(dlg.m_hWnd, Qt::Key_Period, Qt::ControlModifier, ".");
        Type(dlg.m_hWnd, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        // Not even the read of the offset that comes before a change of it may be made.
        EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
    });
}

// --- The keys the window had ------------------------------------------------------------

TEST(NavigationKeys, TabStillMovesTheFocusAndSpaceStillPressesTheFocusedButton)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_PLAY));
        // The steps below count from this button, so the test body ends here if the focus did not
        // arrive.
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_PLAY);
        // The arrows move the clips now, not the focus.
        Type(GetFocus(), Qt::Key_Down);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PLAY);
        Type(GetFocus(), Qt::Key_Tab);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_STOP);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, not as Key_Tab with Shift.
        Type(GetFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PLAY);
        const size_t from = doubles.calls.size();
        // A Qt button clicks when Space is let go, so the release that Type sends matters here.
        Type(GetFocus(), Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_EQ(doubles.CallsSince(from), OnAll(2001, "")) << "Space on 再生 plays the four";
    });
}

// --- The wheel ---------------------------------------------------------------------------

TEST(NavigationWheel, StepsWhilePausedSeeksWhilePlayingAndWithCtrlShiftsThePaneUnderIt)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        doubles.answers[kPlaying] = COleVariant::FromBOOL(false);
        size_t from = doubles.calls.size();
        Wheel(dlg, 1, 120);
        Wheel(dlg, 3, -240);
        // To know that nothing plays, the window has to ask all four panes, and it asks afresh for
        // each wheel event. Then 120 becomes one frame forward and -240 becomes two frames back in
        // a single call, not two calls of one.
        std::vector<ControlCall> paused;
        for (int pane = 0; pane < 4; ++pane)
            paused.push_back({pane, kPlaying, ""});
        for (const ControlCall& call : OnAll(kStepFrames, "1"))
            paused.push_back(call);
        for (int pane = 0; pane < 4; ++pane)
            paused.push_back({pane, kPlaying, ""});
        for (const ControlCall& call : OnAll(kStepFrames, "-2"))
            paused.push_back(call);
        EXPECT_EQ(doubles.CallsSince(from), paused);

        // The first pane that plays is enough.
        doubles.answers[kPlaying] = COleVariant::FromBOOL(true);
        from = doubles.calls.size();
        Wheel(dlg, 0, -120);
        // Pane 0 says it plays, so panes 1 to 3 are not asked; one notch back is then a seek of -5
        // seconds.
        std::vector<ControlCall> playing = {{0, kPlaying, ""}};
        for (const ControlCall& call : OnAll(kSeekBy, "-5"))
            playing.push_back(call);
        EXPECT_EQ(doubles.CallsSince(from), playing);

        // A fine wheel's parts of a notch add up to one.
        from = doubles.calls.size();
        Wheel(dlg, 2, 40, Qt::ControlModifier);
        Wheel(dlg, 2, 40, Qt::ControlModifier);
        // 40 + 40 = 80 is short of 120, so nothing is called yet, but the window has to keep the
        // 80 for the next event.
        EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
        Wheel(dlg, 2, 40, Qt::ControlModifier);
        // The third 40 completes the notch. kPlaying still answers true, yet with Ctrl it is not
        // asked. The parentheses around the vector are needed because the macro would otherwise
        // split its argument at the commas inside the braces.
        EXPECT_EQ(doubles.CallsSince(from), (std::vector<ControlCall>{{2, kShiftFrames, "1"}}));
    });
}

// --- The real panes -----------------------------------------------------------------------

double Offset(CMediaPlayer2& pane) { return pane.GetOffset(); }

// A key to the real panes, which a load just before may have held back: taken in turn.
void Press(HWND hwnd, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    Type(hwnd, key, modifiers, text);
    Pump(0);
}

// The clips differ in frame rate but each lasts 40 seconds (960 / 24, 1000 / 25, 1200 / 30, 2400 /
// 60), so steps and last frames differ while the seeks stay comparable. The panes are laid out
// afterwards because the files are set on them directly, and PointAt needs their final places.
void LoadNumbered(TestableMainWindow& dlg)
{
    const char* clips[] = {"numbered_24fps.mp4", "numbered_25fps.mp4", "numbered_30fps.mp4", "numbered_60fps.mp4"};
    for (int i = 0; i < 4; ++i)
        dlg.Pane(i).SetFileName(Clip(clips[i]).c_str());
    dlg.LayoutPanes();
}

TEST(NavigationPanes, SeeksAndStepsMoveTheFourPanesOneMomentWithinTheirClips)
{
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadNumbered(dlg);
        const auto positions = [&] {
            std::vector<double> all;
            for (int i = 0; i < 4; ++i)
                all.push_back(Position(dlg.Pane(i)));
            return all;
        };
        Press(dlg.m_hWnd, Qt::Key_Right);
        EXPECT_EQ(positions(), std::vector<double>(4, 5.0));
        // Each pane moves by 1/60 s, even the one at 24 frames a second, so the four stay at one
        // moment.
        Press(dlg.m_hWnd, Qt::Key_Period, Qt::NoModifier, ".");
        for (double position : positions())
            EXPECT_NEAR(position, 5.0 + 1.0 / 60, 1e-9) << "a frame of the clip with the most frames a second";
        // Takes back the 1/60 s, and Shift+Left then takes one second: 5 - 1 = 4.
        Press(dlg.m_hWnd, Qt::Key_Comma, Qt::NoModifier, ",");
        Press(dlg.m_hWnd, Qt::Key_Left, Qt::ShiftModifier);
        for (double position : positions())
            EXPECT_NEAR(position, 4.0, 1e-9);
        // Not before the clips' start, nor after their last frame.
        Press(dlg.m_hWnd, Qt::Key_Down);
        EXPECT_EQ(positions(), std::vector<double>(4, 0.0));
        // From 0, a minute forward is past the 40 seconds, so each pane is held at its own last
        // frame; the further 5 seconds must not move it.
        Press(dlg.m_hWnd, Qt::Key_Up);
        Press(dlg.m_hWnd, Qt::Key_Right);
        // Frames count from 0, so the last of 960 is number 959 and starts at 959 / 24, about
        // 39.958 s.
        const double last[] = {959.0 / 24, 999.0 / 25, 1199.0 / 30, 2399.0 / 60};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Position(dlg.Pane(i)), last[i], 1e-6) << "pane " << i << " on its last frame";
        // The four stay paused all through.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(dlg.Pane(i).GetPlaying());
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

TEST(NavigationPanes, OffsetsHoldThroughStopAndANewFileStartsWithoutOne)
{
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadNumbered(dlg);
        PointAt(dlg, 1);
        Press(dlg.m_hWnd, Qt::Key_Period, Qt::ControlModifier, ".");
        Press(dlg.m_hWnd, Qt::Key_Period, Qt::ControlModifier, ".");
        PointAt(dlg, 3);
        Press(dlg.m_hWnd, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        // Here the step is a frame of the pane's own clip, 1/25 s, unlike the plain "." that moves
        // the four by the shortest frame.
        EXPECT_NEAR(Offset(dlg.Pane(1)), 2.0 / 25, 1e-9) << "two frames of its own";
        EXPECT_NEAR(Offset(dlg.Pane(3)), 1.0, 1e-9);
        EXPECT_EQ(Offset(dlg.Pane(0)), 0.0);
        // Moves the panes off 0 first, so that Stop has something to bring back.
        Press(dlg.m_hWnd, Qt::Key_Right);
        Click(dlg, IDC_STOP);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Position(dlg.Pane(i)), 0.0) << "back to the start of the moment line";
        EXPECT_NEAR(Offset(dlg.Pane(3)), 1.0, 1e-9) << "with its offset";
        dlg.Pane(3).SetFileName(Clip("numbered_30fps.mp4").c_str());
        EXPECT_EQ(Offset(dlg.Pane(3)), 0.0);
        // The pointer is still on pane 3, so the offset of pane 1 going to 0 shows that Ctrl+0 is
        // not a key for one pane.
        Press(dlg.m_hWnd, Qt::Key_0, Qt::ControlModifier, "0");
        EXPECT_EQ(Offset(dlg.Pane(1)), 0.0);
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

TEST(NavigationPanes, OneSpeedForTheWindowWithinAQuarterAndFourTimes)
{
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadNumbered(dlg);
        Press(dlg.m_hWnd, Qt::Key_BracketRight, Qt::NoModifier, "]");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(dlg.Pane(i).GetRate(), 1.1, 1e-9);
        // 1.1 doubles to 2.2, and the next doubling, 4.4, is cut to 4.0; the other three presses
        // must leave it there.
        for (int i = 0; i < 5; ++i)
            Press(dlg.m_hWnd, Qt::Key_BraceRight, Qt::ShiftModifier, "}");
        EXPECT_EQ(dlg.Pane(2).GetRate(), 4.0);
        // Four halvings lead from 4.0 to 0.25, and the other six must not go below it.
        for (int i = 0; i < 10; ++i)
            Press(dlg.m_hWnd, Qt::Key_BraceLeft, Qt::ShiftModifier, "{");
        EXPECT_EQ(dlg.Pane(1).GetRate(), 0.25);
        Press(dlg.m_hWnd, Qt::Key_Backspace);
        EXPECT_EQ(dlg.Pane(3).GetRate(), 1.0);
    });
}

TEST(NavigationPanes, AnEmptyPaneHasTheWindowsSpeedAndGivesItToItsFile)
{
    RunMainWindow([&](TestableMainWindow& dlg) {
        dlg.Pane(3).SetFileName(Clip("numbered_30fps.mp4").c_str());
        // Set on pane 3 and read on pane 0: the speed belongs to the window, not to one pane.
        dlg.Pane(3).SetRate(2.0);
        EXPECT_EQ(dlg.Pane(0).GetRate(), 2.0) << "asked before it had anything to play";
        Press(dlg.m_hWnd, Qt::Key_BracketLeft, Qt::NoModifier, "[");
        EXPECT_NEAR(dlg.Pane(3).GetRate(), 2.0 / 1.1, 1e-9) << "read from the empty pane 0";
        // The file loaded now must take up the changed speed, about 1.818, and not start at 1.0.
        dlg.Pane(0).SetFileName(Clip("numbered_24fps.mp4").c_str());
        EXPECT_NEAR(dlg.Pane(0).GetRate(), 2.0 / 1.1, 1e-9);
    });
}

TEST(NavigationPanes, HearingOnePaneIsApartFromMute)
{
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadNumbered(dlg);
        Press(dlg.m_hWnd, Qt::Key_3, Qt::NoModifier, "3");
        // Key "3" is pane 2, counted from 0.
        const long heard[] = {-10000, -10000, 0, -10000};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.Pane(i).GetVolume(), heard[i]);
        // Mute followed by sound on must leave the choice of pane alone; putting each volume back
        // to 0 would make the three silent panes heard.
        Click(dlg, IDC_MUTE);
        Click(dlg, IDC_SOUND_ON);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.Pane(i).GetVolume(), heard[i]) << "音声ON gives back what was heard before";
        Press(dlg.m_hWnd, Qt::Key_0, Qt::NoModifier, "0");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.Pane(i).GetVolume(), 0);
    });
}

} // namespace

// The four panes on one moment as the user moves it with mpv's keys, as the X server
// shows them: clips that carry their frame numbers (bench/frame_code.h), keyframes 250
// frames apart, are sought, stepped, sped up and slowed down, lined up by offsets,
// stopped, played and paused by the real main window in random orders, and after every
// command the frame each pane shows is read back from the screen and compared with the
// frame the moment and the pane's offset give it. Four copies of one clip, and clips of
// 24, 25, 30 and 60 frames a second. The keys are key events to the window, which its
// accelerators take as the user's keys (QT_QPA_PLATFORM=xcb).
#include "pane_frames.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int kCommands = 30;
constexpr double kClipSeconds = 40;

// What the test knows of a pane: its clip's rate and the offset it was given.
struct PaneModel {
    double fps;
    double offset = 0;
    int LastFrame() const { return static_cast<int>(std::lround(kClipSeconds * fps)) - 1; }
    // The frame a moment gives: a rounding short of a frame's start is that frame.
    int FrameAt(double moment) const
    {
        const double instant = moment + offset;
        if (instant <= 0)
            return 0;
        return std::min(LastFrame(), static_cast<int>(std::floor(instant * fps + 1e-6)));
    }
    double FirstMoment() const { return -offset; }
    double LastMoment() const { return LastFrame() / fps - offset; }
};

// A key as the user types it on the window (the dialog has the focus).
void Type(TestableMainWindow& dlg, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(win32layer::WidgetOf(dlg.m_hWnd), &press);
    QApplication::sendEvent(win32layer::WidgetOf(dlg.m_hWnd), &release);
}

void PointAt(TestableMainWindow& dlg, int pane)
{
    const QWidget* widget = win32layer::WidgetOf(::GetDlgItem(dlg.m_hWnd, IDC_PANE0 + pane));
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    ASSERT_TRUE(WaitFor([&] { return widget->rect().contains(widget->mapFromGlobal(QCursor::pos())); }, 5000));
}

// The user's commands and what the test expects of each: the moment, the offsets.
class Session {
public:
    Session(TestableMainWindow& dlg, const std::array<NumberedClip, 4>& clips, unsigned seed)
        : m_dlg(dlg)
        , m_random(seed)
    {
        for (size_t i = 0; i < 4; ++i)
            m_panes[i] = PaneModel{clips[i].fps};
    }

    // One random command; says which.
    std::string Next()
    {
        switch (std::uniform_int_distribution<int>(0, 9)(m_random)) {
        case 0:
        case 1:
            return Seek();
        case 2:
        case 3:
            return Step();
        case 4:
            return Speed();
        case 5:
        case 6:
            return Offset();
        case 7:
            return ClearOffsets();
        case 8:
            return Stop();
        default:
            return PlayAndPause();
        }
    }

    std::array<int, 4> Expected() const
    {
        std::array<int, 4> frames{};
        for (size_t i = 0; i < 4; ++i)
            frames[i] = m_panes[i].FrameAt(m_moment);
        return frames;
    }

private:
    double WithinReach(double moment) const
    {
        double first = 1e9, last = -1e9;
        for (const PaneModel& pane : m_panes) {
            first = std::min(first, pane.FirstMoment());
            last = std::max(last, pane.LastMoment());
        }
        return std::clamp(moment, first, last);
    }
    double FastestFrame() const
    {
        double fps = 0;
        for (const PaneModel& pane : m_panes)
            fps = std::max(fps, pane.fps);
        return 1 / fps;
    }

    std::string Seek()
    {
        struct Key {
            int key;
            Qt::KeyboardModifiers modifiers;
            double seconds;
        };
        static const Key keys[] = {{Qt::Key_Left, Qt::NoModifier, -5},    {Qt::Key_Right, Qt::NoModifier, 5},
                                   {Qt::Key_Down, Qt::NoModifier, -60},   {Qt::Key_Up, Qt::NoModifier, 60},
                                   {Qt::Key_Left, Qt::ShiftModifier, -1}, {Qt::Key_Right, Qt::ShiftModifier, 1}};
        const Key& key = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(m_random)];
        Type(m_dlg, key.key, key.modifiers);
        m_moment = WithinReach(m_moment + key.seconds);
        return "seek " + std::to_string(key.seconds);
    }

    std::string Step()
    {
        const bool forward = std::uniform_int_distribution<int>(0, 2)(m_random) > 0;
        const int steps = std::uniform_int_distribution<int>(1, 3)(m_random);
        for (int i = 0; i < steps; ++i) {
            Type(m_dlg, forward ? Qt::Key_Period : Qt::Key_Comma, Qt::NoModifier, forward ? "." : ",");
            m_moment = WithinReach(m_moment + (forward ? 1 : -1) * FastestFrame());
        }
        return std::string(forward ? "step on " : "step back ") + std::to_string(steps);
    }

    std::string Speed()
    {
        struct Key {
            int key;
            const char* text;
        };
        static const Key keys[] = {{Qt::Key_BracketLeft, "["},
                                   {Qt::Key_BracketRight, "]"},
                                   {Qt::Key_BraceLeft, "{"},
                                   {Qt::Key_BraceRight, "}"},
                                   {Qt::Key_Backspace, ""}};
        const Key& key = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(m_random)];
        Type(m_dlg, key.key, Qt::NoModifier, key.text);
        return std::string("speed ") + (key.text[0] ? key.text : "1");
    }

    std::string Offset()
    {
        const int pane = std::uniform_int_distribution<int>(0, 3)(m_random);
        PaneModel& model = m_panes[static_cast<size_t>(pane)];
        PointAt(m_dlg, pane);
        switch (std::uniform_int_distribution<int>(0, 3)(m_random)) {
        case 0:
            Type(m_dlg, Qt::Key_Period, Qt::ControlModifier);
            model.offset += 1 / model.fps;
            return "pane " + std::to_string(pane) + " a frame on";
        case 1:
            Type(m_dlg, Qt::Key_Comma, Qt::ControlModifier);
            model.offset -= 1 / model.fps;
            return "pane " + std::to_string(pane) + " a frame back";
        case 2:
            Type(m_dlg, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
            model.offset += 1;
            return "pane " + std::to_string(pane) + " 1 s on";
        default:
            Type(m_dlg, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            model.offset -= 1;
            return "pane " + std::to_string(pane) + " 1 s back";
        }
    }

    std::string ClearOffsets()
    {
        Type(m_dlg, Qt::Key_0, Qt::ControlModifier);
        for (PaneModel& pane : m_panes)
            pane.offset = 0;
        return "offsets cleared";
    }

    std::string Stop()
    {
        Click(m_dlg, IDC_STOP);
        m_moment = 0;
        return "stop";
    }

    std::string PlayAndPause()
    {
        // Not into the ends: the moment the pause leaves is read from pane 0.
        if (m_moment > kClipSeconds - 12)
            return Stop();
        Click(m_dlg, IDC_PLAY);
        Pump(std::uniform_int_distribution<int>(150, 700)(m_random));
        const bool faster = std::uniform_int_distribution<int>(0, 2)(m_random) == 0;
        if (faster) {
            Type(m_dlg, Qt::Key_BracketRight, Qt::NoModifier, "]");
            Pump(std::uniform_int_distribution<int>(100, 400)(m_random));
        }
        Click(m_dlg, IDC_PAUSE);
        // The moment the four were paused at, as a pane says it: its position is its
        // moment short of its end, also before its start.
        m_moment = Position(m_dlg.Pane(0));
        return faster ? "play, faster, pause" : "play, pause";
    }

    TestableMainWindow& m_dlg;
    std::mt19937 m_random;
    std::array<PaneModel, 4> m_panes{};
    double m_moment = 0;
};

void RunSessions(const std::array<NumberedClip, 4>& clips)
{
    const unsigned seed = TestSeed();
    std::printf("commands in random order, seed %u\n", seed);
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadClips(dlg, clips);
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        Session session(dlg, clips, seed);
        std::array<int, 4> before = SettledFrames(pictures);
        for (int command = 0; command < kCommands; ++command) {
            pictures.Watch();
            const std::string what = session.Next();
            const std::array<int, 4> shown = SettledFrames(pictures);
            EXPECT_EQ(Frames(shown), Frames(session.Expected())) << "command " << command << ": " << what;
            // A seek shows its frame and no other on the way; steps show each step's
            // frame in turn, nothing between.
            const PanePictures::Pictures seen = pictures.NewPictures();
            const bool seek = what.rfind("seek", 0) == 0, step = what.rfind("step", 0) == 0;
            for (size_t i = 0; (seek || step) && i < 4; ++i) {
                int last = before[i];
                for (const PanePictures::Picture& picture : seen[i]) {
                    const bool between = std::min(before[i], shown[i]) <= picture.frame &&
                                         picture.frame <= std::max(before[i], shown[i]) &&
                                         (picture.frame - last) * (shown[i] - before[i]) >= 0;
                    EXPECT_TRUE(seek ? picture.frame == shown[i] : between)
                        << "command " << command << " (" << what << "): pane " << i << " showed frame " << picture.frame
                        << " on its way from " << before[i] << " to " << shown[i];
                    last = picture.frame;
                }
            }
            before = shown;
        }
    });
}

TEST(Moments, FourCopiesOfOneClipShowTheFrameOfTheMomentAfterEveryCommand)
{
    RunSessions({{{"numbered_30fps.mp4", 30},
                  {"numbered_30fps.mp4", 30},
                  {"numbered_30fps.mp4", 30},
                  {"numbered_30fps.mp4", 30}}});
}

TEST(Moments, ClipsOfFourFrameRatesEachShowTheirFrameOfTheMomentAfterEveryCommand)
{
    RunSessions({{{"numbered_24fps.mp4", 24},
                  {"numbered_25fps.mp4", 25},
                  {"numbered_30fps.mp4", 30},
                  {"numbered_60fps.mp4", 60}}});
}

// 再生 after the four have ended, and 再生 after 停止, start each pane on its clip's
// first frame: the start waits until every pane is back there.
TEST(Moments, PlayAfterTheEndAndAfterStopStartsEveryPaneOnItsFirstFrame)
{
    const std::array<NumberedClip, 4> clips{{{"numbered_24fps.mp4", 24},
                                             {"numbered_25fps.mp4", 25},
                                             {"numbered_30fps.mp4", 30},
                                             {"numbered_60fps.mp4", 60}}};
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadClips(dlg, clips);
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        for (int i = 0; i < 4; ++i)
            dlg.Pane(i).SetPosition(kClipSeconds - 0.5);
        Click(dlg, IDC_PLAY);
        std::array<int, 4> last{};
        for (size_t i = 0; i < 4; ++i)
            last[i] = PaneModel{clips[i].fps}.LastFrame();
        EXPECT_TRUE(WaitFor([&] { return pictures.Shown() == last; }, 20000))
            << "the panes did not come to their ends: " << Frames(pictures.Shown());

        // The watch reads a pane back after the server says it was drawn: on a busy
        // machine it may read the frame after, but not two frames on.
        const auto expectFirstFramesFirst = [&](const char* what, int first) {
            const PanePictures::Pictures seen = pictures.NewPictures();
            for (size_t i = 0; i < 4; ++i) {
                ASSERT_FALSE(seen[i].empty()) << what << ": pane " << i << " showed nothing new";
                EXPECT_GE(seen[i].front().frame, first) << what << ": pane " << i;
                EXPECT_LE(seen[i].front().frame, first + 1)
                    << what << ": pane " << i << " began with frame " << seen[i].front().frame;
            }
        };
        pictures.Watch();
        Click(dlg, IDC_PLAY);
        Pump(800);
        expectFirstFramesFirst("再生 at the end", 0);

        Click(dlg, IDC_STOP);
        EXPECT_EQ(Frames(SettledFrames(pictures)), "0 0 0 0 ");
        pictures.Watch();
        Click(dlg, IDC_PLAY);
        Pump(800);
        expectFirstFramesFirst("再生 after 停止", 1);
    });
}

// The clip of a variable rate (make_clips.sh): frames of a 60 fps clip, every third for
// the first 2 s and all of them after, each at its own time.
struct VariableClip {
    static constexpr int kLastFrame = 359;
    static bool Kept(int frame) { return frame >= 120 || frame % 3 == 0; }
    // The frame shown at an instant: the last that starts at it or before.
    static int FrameAt(double instant)
    {
        int frame = instant <= 0 ? 0 : std::min(kLastFrame, static_cast<int>(std::floor(instant * 60 + 1e-6)));
        while (!Kept(frame))
            --frame;
        return frame;
    }
    static int After(int frame)
    {
        do
            ++frame;
        while (!Kept(frame));
        return frame;
    }
    static int Before(int frame)
    {
        do
            --frame;
        while (!Kept(frame));
        return frame;
    }
};

// A clip whose frames do not keep to the rate it says shows at every moment the frame
// that the moment falls in, beside clips of a constant rate; stepped alone, it goes to
// its real next or previous frame.
TEST(Moments, AClipOfAVariableRateShowsItsOwnFrameOfEveryMomentAndStepsToItsRealFrames)
{
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadClips(dlg, {{{"numbered_variable.mp4", 0},
                         {"numbered_60fps.mp4", 60},
                         {"numbered_variable.mp4", 0},
                         {"numbered_24fps.mp4", 24}}});
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        double moment = 0;
        std::array<double, 4> offset{};
        const auto expected = [&] {
            return Frames({VariableClip::FrameAt(moment + offset[0]), PaneModel{60}.FrameAt(moment),
                           VariableClip::FrameAt(moment + offset[2]), PaneModel{24}.FrameAt(moment)});
        };
        struct Command {
            const char* what;
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* text;
            double moves; // the moment, in seconds
        };
        const Command commands[] = {
            {"1 s on", Qt::Key_Right, Qt::ShiftModifier, "", 1.0},
            {"a frame on", Qt::Key_Period, Qt::NoModifier, ".", 1.0 / 60},
            {"a frame on", Qt::Key_Period, Qt::NoModifier, ".", 1.0 / 60},
            {"a frame on", Qt::Key_Period, Qt::NoModifier, ".", 1.0 / 60},
            {"a frame back", Qt::Key_Comma, Qt::NoModifier, ",", -1.0 / 60},
            {"1 s on", Qt::Key_Right, Qt::ShiftModifier, "", 1.0},
            {"a frame on", Qt::Key_Period, Qt::NoModifier, ".", 1.0 / 60},
            {"1 s back", Qt::Key_Left, Qt::ShiftModifier, "", -1.0},
        };
        for (const Command& command : commands) {
            Type(dlg, command.key, command.modifiers, command.text);
            moment += command.moves;
            EXPECT_EQ(Frames(SettledFrames(pictures)), expected()) << command.what << ", to " << moment;
        }
        // Pane 0 alone, its real frames on and back: the offset is what lines it up there.
        PointAt(dlg, 0);
        for (const auto& [forward, times] : std::vector<std::pair<bool, int>>{{true, 2}, {false, 1}}) {
            for (int i = 0; i < times; ++i) {
                const int from = VariableClip::FrameAt(moment + offset[0]);
                const int to = forward ? VariableClip::After(from) : VariableClip::Before(from);
                Type(dlg, forward ? Qt::Key_Period : Qt::Key_Comma, Qt::ControlModifier);
                offset[0] = to / 60.0 - moment;
                EXPECT_EQ(Frames(SettledFrames(pictures)), expected())
                    << "pane 0 alone " << (forward ? "on" : "back") << " from frame " << from;
            }
        }
    });
}

// Alone on the line, a clip of a variable rate steps to its real next and previous
// frames.
TEST(Moments, AloneAClipOfAVariableRateStepsToItsRealFrames)
{
    RunMainWindow([&](TestableMainWindow& dlg) {
        dlg.Pane(0).SetFileName(Clip("numbered_variable.mp4").c_str());
        dlg.LayoutPanes();
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        // From the start: the first step finds that the frames are not at the rate the
        // file says, and is to the real next frame too.
        int frame = 0;
        for (int step = 0; step < 2; ++step) {
            Type(dlg, Qt::Key_Period, Qt::NoModifier, ".");
            frame = VariableClip::After(frame);
            EXPECT_EQ(SettledFrames(pictures)[0], frame) << "on from the start";
        }
        Type(dlg, Qt::Key_Right, Qt::ShiftModifier); // 1 s on: frame 66, of the 20 a second
        frame = 66;
        ASSERT_EQ(SettledFrames(pictures)[0], frame);
        for (const bool forward : {true, true, false, true, true, true}) {
            Type(dlg, forward ? Qt::Key_Period : Qt::Key_Comma, Qt::NoModifier, forward ? "." : ",");
            frame = forward ? VariableClip::After(frame) : VariableClip::Before(frame);
            EXPECT_EQ(SettledFrames(pictures)[0], frame) << (forward ? "on" : "back");
        }
    });
}

} // namespace

// With sound, the engine's output is still playing out as the picture ends, and then the
// engine does not pause by itself: played on from the end, after 停止 the panes would
// run on, and their step from the start come to another frame than the one asked for.
TEST(Moments, AfterTheEndAtTwiceTheSpeedStopAndAStepLeaveEveryPaneStandingOnItsFrame)
{
    const NumberedClip clip{"numbered_30fps_tone.mp4", 30};
    constexpr int kLastFrame = 239;
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadClips(dlg, {clip, clip, clip, clip});
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        for (int i = 0; i < 4; ++i)
            dlg.Pane(i).SetPosition(5);
        Type(dlg, Qt::Key_BraceRight, Qt::NoModifier, "}");
        Click(dlg, IDC_PLAY);
        const std::array<int, 4> ends{kLastFrame, kLastFrame, kLastFrame, kLastFrame};
        EXPECT_TRUE(WaitFor([&] { return pictures.Shown() == ends; }, 20000))
            << "the panes did not come to their ends: " << Frames(pictures.Shown());
        Type(dlg, Qt::Key_Backspace);
        Click(dlg, IDC_STOP);
        EXPECT_EQ(Frames(SettledFrames(pictures)), "0 0 0 0 ");
        Type(dlg, Qt::Key_Period, Qt::NoModifier, ".");
        EXPECT_EQ(Frames(SettledFrames(pictures)), "1 1 1 1 ");
        // Standing, a pane shows no other frame, however long it is looked at.
        pictures.Watch();
        Pump(1000);
        const PanePictures::Pictures seen = pictures.NewPictures();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(seen[i].empty()) << "pane " << i << " went on to frame " << seen[i].back().frame;
    });
}

// 一時停止 leaves the four panes on the same moment, as the X server shows them: clips
// that carry their frame numbers (bench/frame_code.h) are played and paused by the real
// main window at random moments, and after each pause the frame every pane shows is read
// back from the screen. Four copies of one clip must show the same frame every time;
// clips of 24, 25, 30 and 60 frames a second each the frame of one moment. Under an X
// server (QT_QPA_PLATFORM=xcb), where the panes draw into windows of their own. Some
// 再生 and 一時停止 are a handler slowed down as on a busy machine, 8 ms between one
// pane's call and the next's: the four calls of one click still share its moment.
#include "pane_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Enough pauses that one in twenty going wrong would show.
constexpr int kPauses = 30;

// One pane after the other, in one message as a click's handler makes the calls, with
// time going by between them.
void SlowlyInOneMessage(TestableMainWindow& dlg, void (CMediaPlayer2::*call)())
{
    const win32layer::ScopedDelivery delivery;
    for (int i = 0; i < 4; ++i) {
        (dlg.Pane(i).*call)();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}

// Loads the four clips, then plays and pauses kPauses times at random moments; checks
// what the panes show after each pause.
void PlayAndPause(const std::array<NumberedClip, 4>& clips,
                  const std::function<void(const std::array<int, 4>&, int pause)>& check)
{
    const unsigned seed = TestSeed();
    std::printf("pauses at random moments, seed %u\n", seed);
    std::mt19937 random(seed);
    // Some pauses short enough that 再生 comes while the engines are still seeking.
    std::uniform_int_distribution<int> playing(150, 900), paused(60, 600);
    RunMainWindow([&](TestableMainWindow& dlg) {
        LoadClips(dlg, clips);
        Pump(300);
        PanePictures pictures(WindowOf(dlg), PaneRects(dlg));
        for (int pause = 0; pause < kPauses; ++pause) {
            // Slowed down apart: a slow 再生 with a quick 一時停止 and the other way round.
            pause % 3 == 1 ? SlowlyInOneMessage(dlg, &CMediaPlayer2::Play) : Click(dlg, IDC_PLAY);
            Pump(playing(random));
            pause % 3 == 2 ? SlowlyInOneMessage(dlg, &CMediaPlayer2::Pause) : Click(dlg, IDC_PAUSE);
            const std::array<int, 4> frames = SettledFrames(pictures);
            ASSERT_TRUE(std::all_of(frames.begin(), frames.end(), [](int f) { return f >= 0; }))
                << "a pane shows no frame of its clip: " << Frames(frames);
            check(frames, pause);
            Pump(paused(random));
        }
    });
}

TEST(PauseTogether, FourCopiesOfOneClipShowTheSameFrameAfterEveryPause)
{
    for (const char* file : {"numbered_30fps.mp4", "numbered_60fps.mp4"}) {
        SCOPED_TRACE(file);
        int apart = 0;
        PlayAndPause({{{file, 0}, {file, 0}, {file, 0}, {file, 0}}}, [&](const std::array<int, 4>& frames, int pause) {
            const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
            if (*low != *high) {
                ++apart;
                ADD_FAILURE() << "pause " << pause << ": the panes show frames " << Frames(frames);
            }
        });
        EXPECT_EQ(apart, 0) << "of " << kPauses << " pauses";
    }
}

// Each pane shows the frame its own clip has at one moment: there is a time that lies
// within every pane's frame.
TEST(PauseTogether, ClipsOfDifferentFrameRatesEachShowTheirFrameOfOneMoment)
{
    const std::array<NumberedClip, 4> clips{{{"numbered_24fps.mp4", 24},
                                             {"numbered_25fps.mp4", 25},
                                             {"numbered_30fps.mp4", 30},
                                             {"numbered_60fps.mp4", 60}}};
    PlayAndPause(clips, [&](const std::array<int, 4>& frames, int pause) {
        double latestStart = 0, earliestEnd = 1e9;
        for (size_t i = 0; i < 4; ++i) {
            latestStart = std::max(latestStart, frames[i] / clips[i].fps);
            earliestEnd = std::min(earliestEnd, (frames[i] + 1) / clips[i].fps);
        }
        EXPECT_LT(latestStart, earliestEnd - 1e-6)
            << "pause " << pause << ": no one moment has frames " << Frames(frames) << "(at 24, 25, 30, 60 a second)";
    });
}

} // namespace

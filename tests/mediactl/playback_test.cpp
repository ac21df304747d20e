// Playing: position and picture move, the end is reported once, Play at the end starts
// over, Stop keeps the place, Mute mutes.
#include "mediaplayer_harness.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace std::chrono_literals;

namespace {
struct PlayingPane {
    MediaPlayerHarness player;

    explicit PlayingPane(const std::string& clip)
    {
        for (DISPID strip : {kDispidShowControls, kDispidShowDisplay, kDispidShowStatusBar})
            EXPECT_EQ(player.Put(strip, COleVariant::FromBOOL(false)).hr, S_OK);
        const InvokeOutcome outcome = player.Load(ClipPath(clip));
        EXPECT_EQ(outcome.hr, S_OK) << outcome.info.description;
        player.widget()->show();
    }
};

// The colour well inside the picture, away from the moving pattern in its corner.
QColor BackgroundColour(const QImage& screenshot)
{
    return screenshot.pixelColor(screenshot.width() * 3 / 4, screenshot.height() * 3 / 4);
}

struct ColourCase {
    const char* clip;
    int red, green, blue; // 0 or 255: which channels the clip's background has
};

TEST(MediaPlayerPlayback, ShowsTheClipsOwnPictureBeforePlaying)
{
    const ColourCase cases[] = {
        {"red_320x240.mp4", 255, 0, 0},
        {"blue_640x360.mp4", 0, 0, 255},
        {"anamorphic_352x288.mp4", 255, 255, 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.clip);
        PlayingPane pane(c.clip);
        const auto near = [](int value, int target) { return std::abs(value - target) < 60; };
        QColor colour;
        EXPECT_TRUE(WaitUntil([&] {
            colour = BackgroundColour(pane.player.Screenshot());
            return near(colour.red(), c.red) && near(colour.green(), c.green) && near(colour.blue(), c.blue);
        })) << "last seen "
            << colour.name().toStdString();
    }
}

TEST(MediaPlayerPlayback, PlayAdvancesThePositionAndThePicture)
{
    PlayingPane pane("red_320x240.mp4");
    ASSERT_TRUE(WaitUntil([&] { return BackgroundColour(pane.player.Screenshot()).red() > 200; }));
    const QImage first = pane.player.Screenshot();
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return pane.player.Position() > 0.5; }));
    EXPECT_TRUE(WaitUntil([&] { return pane.player.Screenshot() != first; }));
}

// The controls strip below the 240 rows of the picture: the play state, the position
// bar and the clock, as painted.
QImage ControlsStrip(MediaPlayerHarness& player)
{
    const QImage shot = player.Screenshot();
    return shot.copy(0, 240, shot.width(), shot.height() - 240);
}

// The engine tells the position only while the controls show it: hidden meanwhile, they
// show where the pane stands as soon as they are back, and follow it as it plays.
TEST(MediaPlayerPlayback, TheControlsShowThePositionAgainOnceBackAndFollowThePlaying)
{
    PlayingPane pane("long_red_320x240.mp4");
    for (DISPID strip : {kDispidShowControls, kDispidShowPositionControls})
        ASSERT_EQ(pane.player.Put(strip, COleVariant::FromBOOL(true)).hr, S_OK);
    const QImage atStart = ControlsStrip(pane.player);
    ASSERT_EQ(pane.player.Put(kDispidShowControls, COleVariant::FromBOOL(false)).hr, S_OK);
    ASSERT_EQ(pane.player.Put(kDispidCurrentPosition, COleVariant::FromR8(10.0)).hr, S_OK);
    ProcessEventsFor(300ms);
    ASSERT_EQ(pane.player.Put(kDispidShowControls, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return ControlsStrip(pane.player) != atStart; })) << "the position shown stayed at 0";

    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    ASSERT_TRUE(WaitUntil([&] { return pane.player.Position() > 10.5; }));
    const QImage playing = ControlsStrip(pane.player);
    EXPECT_TRUE(WaitUntil([&] { return ControlsStrip(pane.player) != playing; })) << "the position shown stood still";
}

// numbered_frames.mkv: frame N is a flat grey of luma 16 + 7N, 25 frames a second.
int FrameNumberShown(const QImage& screenshot)
{
    const double luma = 16 + qRed(screenshot.pixel(screenshot.width() / 2, screenshot.height() / 2)) * 219.0 / 255;
    return static_cast<int>(std::lround((luma - 16) / 7));
}

TEST(MediaPlayerPlayback, PlaybackGoesOnWhileTheUIThreadIsBusyAndThePaneThenShowsTheLastFrame)
{
    PlayingPane pane("numbered_frames.mkv");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    ASSERT_TRUE(WaitUntil([&] { return pane.player.Position() > 0.2; }));

    // No events are taken meanwhile, so no frame is painted: the frames that come are
    // passed over, and the engine must not wait for them to be drawn.
    const double lastFrameAt = 29 / 25.0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pane.player.Position() < lastFrameAt - 0.001 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(pane.player.Position(), lastFrameAt - 0.001) << "playback waited for the UI thread";

    int shown = -1;
    EXPECT_TRUE(WaitUntil([&] { return (shown = FrameNumberShown(pane.player.Screenshot())) == 29; }))
        << "showing frame " << shown;
}

TEST(MediaPlayerPlayback, EndOfStreamFiresOnceAndPlayStartsOver)
{
    PlayingPane pane("green_short.mp4");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    ASSERT_TRUE(WaitUntil([&] { return pane.player.EndOfStreamCount() >= 1; }));
    ProcessEventsFor(500ms);
    EXPECT_EQ(pane.player.EndOfStreamCount(), 1);

    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    EXPECT_EQ(pane.player.Position(), 0.0);
    EXPECT_TRUE(WaitUntil([&] { return pane.player.EndOfStreamCount() == 2; })) << "played to the end a second time";
}

TEST(MediaPlayerPlayback, StopKeepsThePlaceAndPositionZeroRewinds)
{
    PlayingPane pane("red_320x240.mp4");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    ASSERT_TRUE(WaitUntil([&] { return pane.player.Position() > 0.5; }));
    ASSERT_EQ(pane.player.Call(kDispidStop).hr, S_OK);
    ProcessEventsFor(200ms);
    const double stoppedAt = pane.player.Position();
    EXPECT_GT(stoppedAt, 0.5);
    ProcessEventsFor(300ms);
    EXPECT_DOUBLE_EQ(pane.player.Position(), stoppedAt) << "stopped means not moving";

    ASSERT_EQ(pane.player.Put(kDispidCurrentPosition, COleVariant::FromR8(0.0)).hr, S_OK);
    EXPECT_EQ(pane.player.Position(), 0.0);
    ProcessEventsFor(300ms);
    EXPECT_LT(pane.player.Position(), 0.05) << "still at the start once mpv has caught up";
    EXPECT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return pane.player.Position() > 0.2; }));
}

TEST(MediaPlayerPlayback, MuteIsKeptAcrossFiles)
{
    PlayingPane pane("red_320x240.mp4");
    EXPECT_FALSE(pane.player.Muted());
    ASSERT_EQ(pane.player.Put(kDispidMute, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_TRUE(pane.player.Muted());
    ASSERT_EQ(pane.player.Load(ClipPath("blue_640x360.mp4")).hr, S_OK);
    EXPECT_TRUE(pane.player.Muted());
    ASSERT_EQ(pane.player.Put(kDispidMute, COleVariant::FromBOOL(false)).hr, S_OK);
    EXPECT_FALSE(pane.player.Muted());
}

TEST(MediaPlayerPlayback, LoadingWhilePlayingReplacesTheFile)
{
    PlayingPane pane("red_320x240.mp4");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    ASSERT_TRUE(WaitUntil([&] { return pane.player.Position() > 0.3; }));
    ASSERT_EQ(pane.player.Load(ClipPath("blue_640x360.mp4")).hr, S_OK);
    EXPECT_EQ(pane.player.widget()->size(), QSize(640, 360));
    EXPECT_TRUE(WaitUntil([&] { return BackgroundColour(pane.player.Screenshot()).blue() > 200; }));
    EXPECT_LT(pane.player.Position(), 0.3) << "the new file starts at its beginning";
}

// Headers intact, every frame and sound damaged: the file opens, shows nothing, ends at
// once, and the pane takes the next file as ever.
TEST(MediaPlayerPlayback, FileWithNothingDecodablePlaysToAnEndAndThePaneGoesOn)
{
    PlayingPane pane("scrambled_frames.mp4");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return pane.player.EndOfStreamCount() == 1; }));
    const InvokeOutcome next = pane.player.Load(ClipPath("red_320x240.mp4"));
    ASSERT_EQ(next.hr, S_OK) << next.info.description;
    EXPECT_TRUE(WaitUntil([&] { return BackgroundColour(pane.player.Screenshot()).red() > 200; }));
}

TEST(MediaPlayerPlayback, AudioOnlyFilePlaysToTheEnd)
{
    PlayingPane pane("tone.m4a");
    ASSERT_EQ(pane.player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return pane.player.EndOfStreamCount() == 1; }));
}
} // namespace

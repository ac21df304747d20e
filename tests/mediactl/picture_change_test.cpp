// Pictures that are not drawn as stored or that change under the renderer: a
// quarter-turned clip, a stream whose picture changes size as it plays, and many loads
// of differently sized files in a row, paused and playing, in four panes at once.
#include "mediaplayer_harness.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

using namespace std::chrono_literals;

namespace {
void ShowPictureOnly(MediaPlayerHarness& player)
{
    for (DISPID strip : {kDispidShowControls, kDispidShowDisplay, kDispidShowStatusBar})
        ASSERT_EQ(player.Put(strip, COleVariant::FromBOOL(false)).hr, S_OK);
}

bool Near(const QColor& colour, int red, int green, int blue)
{
    const auto near = [](int value, int target) { return std::abs(value - target) < 60; };
    return near(colour.red(), red) && near(colour.green(), green) && near(colour.blue(), blue);
}

// The colour well inside the picture, away from the test pattern in its top left corner.
QColor BackgroundColour(const QImage& screenshot)
{
    return screenshot.pixelColor(screenshot.width() * 3 / 4, screenshot.height() * 3 / 4);
}

TEST(MediaPlayerPictureChange, QuarterTurnedClipIsShownUprightToTheEnd)
{
    // Stored 320x240 with its test pattern top left, tagged to be turned a quarter
    // anticlockwise: shown 240x320 with the pattern bottom left, as FFmpeg shows it.
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    ASSERT_EQ(player.Load(ClipPath("rotated_90.mp4")).hr, S_OK);
    ASSERT_EQ(player.widget()->size(), QSize(240, 320));
    player.widget()->show();
    const auto isMagenta = [](const QColor& colour) { return Near(colour, 255, 0, 255); };
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = player.Screenshot();
        return isMagenta(shot.pixelColor(200, 40)) && isMagenta(shot.pixelColor(120, 160)) &&
               !isMagenta(shot.pixelColor(40, 260));
    })) << "top right "
        << shot.pixelColor(200, 40).name().toStdString() << ", bottom left "
        << shot.pixelColor(40, 260).name().toStdString();

    ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return player.EndOfStreamCount() == 1; }));
}

TEST(MediaPlayerPictureChange, StreamWhosePictureChangesSizePlaysToTheEnd)
{
    // Cyan 320x240, then white 640x360, then orange 176x144, in one stream.
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    const InvokeOutcome outcome = player.Load(ClipPath("size_change.ts"));
    ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
    EXPECT_EQ(player.widget()->size(), QSize(320, 240)) << "sized by the first picture";
    player.widget()->show();
    ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);

    std::set<std::string> seen;
    EXPECT_TRUE(WaitUntil([&] {
        const QColor colour = BackgroundColour(player.Screenshot());
        if (Near(colour, 0, 255, 255))
            seen.insert("cyan");
        else if (Near(colour, 255, 255, 255))
            seen.insert("white");
        else if (Near(colour, 255, 165, 0))
            seen.insert("orange");
        return player.EndOfStreamCount() >= 1;
    }));
    EXPECT_EQ(seen, (std::set<std::string>{"cyan", "white", "orange"}));
    ProcessEventsFor(300ms);
    EXPECT_EQ(player.EndOfStreamCount(), 1);
    EXPECT_TRUE(Near(BackgroundColour(player.Screenshot()), 255, 165, 0)) << "the last picture stays";
}

struct Clip {
    const char* name;
    QSize shown;
};

TEST(MediaPlayerPictureChange, ManyLoadsOfDifferentSizesPausedAndPlayingInFourPanes)
{
    const Clip clips[] = {
        {"red_320x240.mp4", {320, 240}}, {"blue_640x360.mp4", {640, 360}},
        {"rotated_90.mp4", {240, 320}},  {"anamorphic_352x288.mp4", {512, 288}},
        {"size_change.ts", {320, 240}},  {"green_short.mp4", {320, 240}},
        {"tone.m4a", {224, 170}},
    };
    constexpr int kClips = static_cast<int>(std::size(clips));
    std::array<std::unique_ptr<MediaPlayerHarness>, 4> panes;
    for (auto& pane : panes) {
        pane = std::make_unique<MediaPlayerHarness>();
        ShowPictureOnly(*pane);
        pane->widget()->show();
    }
    // Each pane steps through the clips from its own place; every other round plays,
    // and the time between rounds varies so loads land at every stage of the last file.
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        for (int p = 0; p < static_cast<int>(panes.size()); ++p) {
            const Clip& clip = clips[(round + 2 * p) % kClips];
            SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", pane " + std::to_string(p) + ", " +
                         clip.name);
            MediaPlayerHarness& pane = *panes[p];
            const InvokeOutcome outcome = pane.Load(ClipPath(clip.name));
            ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
            EXPECT_EQ(pane.widget()->size(), clip.shown);
            if ((round + p) % 2 == 0) {
                ASSERT_EQ(pane.Call(kDispidPlay).hr, S_OK);
            }
        }
        ProcessEventsFor(std::chrono::milliseconds(round * 37 % 120));
    }
    // Still working afterwards: a fresh load in each pane shows its picture.
    for (auto& pane : panes) {
        ASSERT_EQ(pane->Load(ClipPath("blue_640x360.mp4")).hr, S_OK);
        EXPECT_TRUE(WaitUntil([&] { return Near(BackgroundColour(pane->Screenshot()), 0, 0, 255); }));
    }
}
} // namespace

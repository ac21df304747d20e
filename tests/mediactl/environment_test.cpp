// The control in its surroundings: it writes nothing to HOME, copes with the user's
// locale, and closes cleanly mid-play.
#include "mediaplayer_harness.h"
#include "scoped_environment.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {
TEST(MediaPlayerEnvironment, WritesNothingToHome)
{
    TempFolder home;
    ScopedEnvironment scopedHome("HOME", home.path());
    // As in a desktop session. Without it the sound libraries keep their runtime
    // links under HOME, which says nothing about what the control writes.
    TempFolder runtime;
    ScopedEnvironment scopedRuntime("XDG_RUNTIME_DIR", runtime.path());
    {
        MediaPlayerHarness player;
        ASSERT_EQ(player.Load(ClipPath("green_short.mp4")).hr, S_OK);
        ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);
        ASSERT_TRUE(WaitUntil([&] { return player.EndOfStreamCount() == 1; }));
    }
    EXPECT_TRUE(home.IsEmpty());
}

class ScopedLocale {
public:
    ScopedLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST(MediaPlayerEnvironment, JapaneseLocaleWorksOnceNumbersAreC)
{
    ScopedLocale restore;
    if (!std::setlocale(LC_ALL, "ja_JP.UTF-8"))
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not generated on this machine";
    {
        // Before the application resets LC_NUMERIC, libmpv will not start.
        MediaPlayerHarness player;
        const InvokeOutcome outcome = player.Load(ClipPath("red_320x240.mp4"));
        EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
        EXPECT_NE(outcome.info.description.find("LC_NUMERIC"), std::string::npos)
            << outcome.info.description;
        EXPECT_EQ(player.Call(kDispidStop).hr, S_OK);
    }
    std::setlocale(LC_NUMERIC, "C");
    MediaPlayerHarness player;
    const InvokeOutcome outcome = player.Load(ClipPath("anamorphic_352x288.mp4"));
    ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
    ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return player.Position() > 0.2; }));
}

TEST(MediaPlayerEnvironment, ClosingPlayingPanesIsClean)
{
    std::vector<std::unique_ptr<MediaPlayerHarness>> panes;
    QWidget window;
    for (const char* clip : {"red_320x240.mp4", "blue_640x360.mp4", "anamorphic_352x288.mp4", "tone.m4a"}) {
        auto& pane = panes.emplace_back(std::make_unique<MediaPlayerHarness>(&window));
        ASSERT_EQ(pane->Load(ClipPath(clip)).hr, S_OK) << clip;
        ASSERT_EQ(pane->Call(kDispidPlay).hr, S_OK);
    }
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return panes.front()->Position() > 0.3; }));
    panes.clear();
    // The window outliving its panes must not touch them; frames still queued are dropped.
    ProcessEventsFor(200ms);

    // A pane closed together with its parent window, right after loading.
    auto parent = std::make_unique<QWidget>();
    MediaPlayerHarness pane(parent.get());
    ASSERT_EQ(pane.Load(ClipPath("red_320x240.mp4")).hr, S_OK);
    ASSERT_EQ(pane.Call(kDispidPlay).hr, S_OK);
    parent.reset();
    ProcessEventsFor(100ms);
    pane.Close();
}
} // namespace

// The engine's library, which the control opens at run time: a file given while it is
// still being opened waits for it; a library the engine cannot use fails every file with
// what failed, and the pane goes on working.
#include "child_process.h"
#include "mediaplayer_harness.h"

#include <mpv/client.h>

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Records that the widget has been painted.
class PaintSeen final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Each test runs in a process of its own: the library is not open when it starts.
TEST(MediaEngineLibrary, AFileGivenWhileTheLibraryIsOpeningWaitsForIt)
{
    MediaPlayerHarness player;
    PaintSeen paint;
    player.widget()->installEventFilter(&paint);
    player.widget()->show();
    // The first paint starts opening the library; the file comes at once, before the
    // library's tens of milliseconds are over.
    ASSERT_TRUE(WaitUntil([&] { return paint.painted; }));
    const InvokeOutcome outcome = player.Load(ClipPath("red_320x240.mp4"));
    ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
    ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return player.Position() > 0.2; }));
}

// What the child runs, with the broken library first on its library path and the words
// its failure must have in VIERRO_TEST_EXPECTED_FAILURE.
const ChildHalf kFailsEveryFileWithWhatFailed("MediaEngineLibrary.FailsEveryFileWithWhatFailed", [] {
    const char* expected = std::getenv("VIERRO_TEST_EXPECTED_FAILURE");
    ASSERT_NE(expected, nullptr);
    MediaPlayerHarness player;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const InvokeOutcome outcome = player.Load(ClipPath("red_320x240.mp4"));
        EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
        const std::string& description = outcome.info.description;
        EXPECT_NE(description.find("red_320x240.mp4\": the media engine could not be loaded ("), std::string::npos)
            << description;
        EXPECT_NE(description.find(expected), std::string::npos) << description;
    }
    EXPECT_EQ(player.Call(kDispidPlay).hr, DISP_E_EXCEPTION);
    EXPECT_EQ(player.Call(kDispidStop).hr, S_OK);
    EXPECT_EQ(player.Put(kDispidMute, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_TRUE(player.Muted());
});

TEST(MediaEngineLibrary, ALibraryTheEngineCannotUseFailsEveryFileSayingWhy)
{
    const std::string library = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    const std::string otherApi = std::to_string((MPV_CLIENT_API_VERSION >> 16) - 1) + ".109";
    struct Case {
        const char* what;
        std::string file; // copied in as the library; none: a text file
        std::string expected;
    };
    const Case cases[] = {
        {"not a library", "", library + ": invalid ELF header"},
        {"another client API", VIERRO_FAKE_MPV_OTHER_API, library + " has client API " + otherApi + "; "},
        {"none of the engine's functions", VIERRO_FAKE_MPV_NO_FUNCTIONS, library + " has no function mpv_create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        if (c.file.empty())
            std::ofstream(folder.File(library)) << std::string(256, '#') << "\nnot a shared library\n";
        else
            std::filesystem::copy_file(c.file, folder.File(library));
        ChildSetup setup;
        setup.environment = EnvironmentWithout({"LD_LIBRARY_PATH"});
        setup.environment.push_back("LD_LIBRARY_PATH=" + folder.path());
        setup.environment.push_back("VIERRO_TEST_EXPECTED_FAILURE=" + c.expected);
        EXPECT_EQ(RunInChild(kFailsEveryFileWithWhatFailed, setup), 0) << "the child's test failed";
    }
}

} // namespace

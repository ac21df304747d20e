// Setting FileName: the pane's size when it returns, the files it refuses and why, and
// the names it copes with.
#include "mediaplayer_harness.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Hides the strips around the picture so that the widget's size can be compared with the
// picture's. The position bar needs no call of its own, as it goes with the transport strip. A
// failed ASSERT leaves only this helper; the calling test goes on.
void ShowPictureOnly(MediaPlayerHarness& player)
{
    for (DISPID strip : {kDispidShowControls, kDispidShowDisplay, kDispidShowStatusBar})
        ASSERT_EQ(player.Put(strip, COleVariant::FromBOOL(false)).hr, S_OK);
}

// The expected size is that of the whole widget, which equals the picture only while the strips
// are hidden.
struct SizeCase {
    const char* clip;
    QSize expected;
};

// The size is read straight after Load, with no wait between, so it has to be final by then.
TEST(MediaPlayerLoad, WidgetHasTheDisplaySizeWhenFileNameReturns)
{
    // The expected sizes are those shown, not those stored: 352x288 with pixels 16:11 wide gives
    // 352 * 16 / 11 = 512. For 6000x100 the scale is 4096 / 6000, so 100 rows become 68. For
    // 2x5000 the same rule would leave a width under 2, and the least width of 32 takes over.
    const SizeCase cases[] = {
        {"red_320x240.mp4", {320, 240}},
        {"blue_640x360.mp4", {640, 360}},
        {"anamorphic_352x288.mp4", {512, 288}},
        {"rotated_90.mp4", {240, 320}},
        {"tone.m4a", {224, 170}}, // no picture: the saved extent
        // Scaled down to fit 4096 a side, kept wide enough to take a drop.
        {"tall_2x5000.y4m", {32, 4096}},
        {"wide_6000x100.y4m", {4096, 68}},
        // One of each other kind of file the panes play.
        {"kind.mkv", {176, 144}},
        {"kind.webm", {176, 144}},
        {"kind.mov", {176, 144}},
        {"kind.avi", {176, 144}},
        {"kind.wmv", {176, 144}},
        {"kind.mpg", {176, 144}},
        {"kind.flv", {176, 144}},
        {"kind.ogv", {176, 144}},
        {"kind.rm", {176, 144}},
        {"kind.nut", {176, 144}},
        {"size_change.ts", {320, 240}},
        {"kind.mp3", {224, 170}},
        {"kind.wav", {224, 170}},
        {"kind.flac", {224, 170}},
        {"kind.opus", {224, 170}},
        {"kind.png", {176, 144}},
        {"kind.jpg", {176, 144}},
        {"kind.gif", {176, 144}},
        {"kind.bmp", {176, 144}},
    };
    // One player takes all the clips in turn, so each load must also replace the size left by the
    // one before, such as going back to 224x170 for sound after a picture.
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    EXPECT_EQ(player.widget()->size(), QSize(224, 170)) << "with no file";
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.clip);
        const InvokeOutcome outcome = player.Load(ClipPath(c.clip));
        ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
        EXPECT_EQ(player.widget()->size(), c.expected);
    }
}

TEST(MediaPlayerLoad, StripsAddToTheAutoSizedHeight)
{
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    // Turned off before the height is measured, so that turning it on in the loop is a step that
    // can be seen to add height.
    ASSERT_EQ(player.Put(kDispidShowPositionControls, COleVariant::FromBOOL(false)).hr, S_OK);
    ASSERT_EQ(player.Load(ClipPath("red_320x240.mp4")).hr, S_OK);
    const int pictureHeight = player.widget()->height();

    int previous = pictureHeight;
    // The order matters: the transport strip has to be on before the position bar, or the bar's
    // step would add nothing and the check for a greater height would fail.
    for (DISPID strip : {kDispidShowControls, kDispidShowPositionControls, kDispidShowDisplay, kDispidShowStatusBar}) {
        SCOPED_TRACE(strip);
        ASSERT_EQ(player.Put(strip, COleVariant::FromBOOL(true)).hr, S_OK);
        EXPECT_GT(player.widget()->height(), previous);
        EXPECT_EQ(player.widget()->width(), 320);
        previous = player.widget()->height();
    }
    // The position bar lives inside the transport strip: without that strip, it is not shown.
    ASSERT_EQ(player.Put(kDispidShowControls, COleVariant::FromBOOL(false)).hr, S_OK);
    ASSERT_EQ(player.Put(kDispidShowDisplay, COleVariant::FromBOOL(false)).hr, S_OK);
    ASSERT_EQ(player.Put(kDispidShowStatusBar, COleVariant::FromBOOL(false)).hr, S_OK);
    // The position bar's own setting is still on here, so equal heights show that it takes no room
    // without its strip.
    EXPECT_EQ(player.widget()->height(), pictureHeight);
}

// Neither a 640x360 picture nor a change of strips may resize the pane. AutoSize goes off first,
// so the size set by hand is the one to be kept.
TEST(MediaPlayerLoad, WithoutAutoSizeTheWidgetKeepsItsSize)
{
    MediaPlayerHarness player;
    ASSERT_EQ(player.Put(kDispidAutoSize, COleVariant::FromBOOL(false)).hr, S_OK);
    player.widget()->resize(300, 200);
    ASSERT_EQ(player.Load(ClipPath("blue_640x360.mp4")).hr, S_OK);
    ASSERT_EQ(player.Put(kDispidShowStatusBar, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_EQ(player.widget()->size(), QSize(300, 200));
}

// An empty reason is found in any text, so for those cases only the quoted file name in the
// description is checked.
struct RefusedCase {
    const char* what;
    std::string path;
    const char* reason; // part of the description, besides the file's name
};

TEST(MediaPlayerLoad, RefusesWhatIsNotOnePlayableFile)
{
    TempFolder temp;
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing does
    // here: a load that opened it before looking at its kind could hang the test.
    const std::string fifo = temp.File("pipe.mp4");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = temp.File("folder.mp4");
    std::filesystem::create_directory(folder);

    const RefusedCase cases[] = {
        {"missing file", temp.File("missing.mp4"), "No such file or directory"},
        {"text named .mp4", ClipPath("text_named.mp4"), ""},
        {"empty file", ClipPath("empty.mp4"), ""},
        {"truncated clip", ClipPath("truncated.mp4"), ""},
        {"folder", folder, "is a folder"},
        {"FIFO", fifo, "is not a regular file"},
        {"device", "/dev/null", "is not a regular file"},
        {"playlist", ClipPath("playlist.m3u"), "not in a media format"},
        // Refused before a decoder is tried.
        {"picture claiming 65535x65535", ClipPath("undecodable.mp4"), "its picture of 65535x65535 would take"},
        {"PNG of 20000x20000", ClipPath("huge.png"), "its picture cannot be decoded"},
        {"JPEG of 65000x65000", ClipPath("huge.jpg"), "its picture cannot be decoded"},
        {"BMP of 30000x30000", ClipPath("huge.bmp"), "its picture cannot be decoded"},
        {"GIF of a 16000x16000 screen", ClipPath("animation_16000x16000.gif"), "would take 6144 MB to show"},
    };
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew each time: the first case starts from the pane with no file, the later ones
        // from the 320x240 clip loaded at the end of the round before.
        const QSize sizeBefore = player.widget()->size();
        const InvokeOutcome outcome = player.Load(c.path);
        EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
        EXPECT_NE(outcome.info.description.find("\"" + c.path + "\""), std::string::npos) << outcome.info.description;
        EXPECT_NE(outcome.info.description.find(c.reason), std::string::npos) << outcome.info.description;
        EXPECT_EQ(player.widget()->size(), sizeBefore) << "the pane keeps its size, shown empty";
        // From the second case on, a clip was showing before the refused load, so this also
        // catches an old picture left on the screen.
        EXPECT_EQ(player.Screenshot().pixelColor(10, 10), QColor(Qt::black)) << "shown empty";
        // The refused load must leave no file behind that could be played, neither the new one nor
        // the one before.
        EXPECT_EQ(player.Call(kDispidPlay).hr, DISP_E_EXCEPTION);

        // A refusal must not spoil the player: the same one has to take a good file next, which
        // also sets up the following case.
        const InvokeOutcome good = player.Load(ClipPath("red_320x240.mp4"));
        EXPECT_EQ(good.hr, S_OK) << good.info.description;
        EXPECT_EQ(player.widget()->size(), QSize(320, 240));
    }
}

TEST(MediaPlayerLoad, RefusesAnUnreadableFile)
{
    // Root passes permission checks, so the load would succeed and the test would fail for no
    // fault of the player.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can read a file without read permission";
    TempFolder temp;
    const std::string path = temp.File("locked.mp4");
    std::filesystem::copy_file(ClipPath("red_320x240.mp4"), path);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    MediaPlayerHarness player;
    const InvokeOutcome outcome = player.Load(path);
    EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
    EXPECT_NE(outcome.info.description.find("Permission denied"), std::string::npos) << outcome.info.description;
}

// The same clip is copied under each name, so only the name can make a case fail. The bytes ff and
// fe do not occur in UTF-8: that path has to reach the file system byte for byte, as a trip
// through Unicode text could change it.
TEST(MediaPlayerLoad, LoadsFilesWithAwkwardNames)
{
    const std::string names[] = {
        "with spaces.mp4",
        "quotes \"double\" and 'single'.mp4",
        "-leading-dash.mp4",
        "日本語の動画.mp4",
        "emoji 🎬.mp4",
        "not utf8 \xff\xfe.mp4",
        "http:looks-like-a-protocol.mp4",
    };
    TempFolder temp;
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = temp.File(name);
        std::filesystem::copy_file(ClipPath("blue_640x360.mp4"), path);
        const InvokeOutcome outcome = player.Load(path);
        ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
        EXPECT_EQ(player.widget()->size(), QSize(640, 360));
    }
}

// Without a folder in front, "av:" stands at the very start, where it could be read as a protocol
// instead of part of a file name.
TEST(MediaPlayerLoad, RelativeNamesAreTakenFromTheCurrentFolder)
{
    TempFolder temp;
    std::filesystem::copy_file(ClipPath("red_320x240.mp4"), temp.File("av:relative.mp4"));
    // The current folder belongs to the whole process. It is put back before the outcome is
    // asserted, since a failed ASSERT leaves the test at once and later tests would run in the
    // wrong folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    const InvokeOutcome outcome = player.Load("av:relative.mp4");
    std::filesystem::current_path(previous);
    ASSERT_EQ(outcome.hr, S_OK) << outcome.info.description;
    EXPECT_EQ(player.widget()->size(), QSize(320, 240));
}
} // namespace

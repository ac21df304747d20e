// The control in its surroundings: loading and playing writes nothing, whether HOME,
// XDG_RUNTIME_DIR and TMPDIR are set or not; it copes with the user's locale, and closes
// cleanly mid-play.
#include "child_process.h"
#include "mediaplayer_harness.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {
namespace fs = std::filesystem;

// What the child loads and plays, for the test below.
const ChildHalf kLoadsAndPlaysClipsToTheEnd("MediaPlayerEnvironment.LoadsAndPlaysClipsToTheEnd", [] {
    MediaPlayerHarness player;
    for (const char* clip : {"green_short.mp4"}) {
        SCOPED_TRACE(clip);
        const int ends = player.EndOfStreamCount();
        ASSERT_EQ(player.Load(ClipPath(clip)).hr, S_OK);
        ASSERT_EQ(player.Call(kDispidPlay).hr, S_OK);
        ASSERT_TRUE(WaitUntil([&] { return player.EndOfStreamCount() == ends + 1; }));
    }
});

enum class Home { Folder, Unset, ReadOnly, NotAFolder };

struct EnvironmentCase {
    const char* what;
    Home home;
    bool runtimeFolder; // XDG_RUNTIME_DIR names an empty folder of the user's; else unset
    bool tmpdir;        // TMPDIR names an empty folder; else unset, and /tmp is empty
};

// The user's entry in /etc/passwd with another home folder, for a library that looks
// there when HOME is unset.
std::string PasswdWithHome(const std::string& home)
{
    std::ifstream in("/etc/passwd");
    std::string passwd, line;
    const std::string uid = ":" + std::to_string(getuid()) + ":";
    bool found = false;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        for (std::size_t begin = 0, end; begin <= line.size(); begin = end + 1) {
            end = std::min(line.find(':', begin), line.size());
            fields.push_back(line.substr(begin, end - begin));
        }
        if (fields.size() == 7 && fields[2] == std::to_string(getuid())) {
            fields[5] = home;
            found = true;
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            passwd += (i ? ":" : "") + fields[i];
        passwd += "\n";
    }
    if (!found)
        passwd += "vierro" + uid + std::to_string(getgid()) + "::" + home + ":/bin/sh\n";
    return passwd;
}

// Everything under the folder but the entries given at its top.
std::vector<std::string> EverythingUnderBut(const std::string& folder, const std::vector<std::string>& made)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (std::find(made.begin(), made.end(), path) == made.end())
            found.push_back(path);
    }
    return found;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    return fs::weakly_canonical(path).string().starts_with(folder + "/");
}

TEST(MediaPlayerEnvironment, LoadingAndPlayingWritesNothingWhateverTheEnvironment)
{
    const EnvironmentCase cases[] = {
        {"a desktop session", Home::Folder, true, true},
        {"no runtime folder", Home::Folder, false, true},
        {"nothing set", Home::Unset, false, false},
        {"a read-only home", Home::ReadOnly, false, false},
        {"a home that is a file", Home::NotAFolder, true, true},
    };
    // A private /tmp would hide the clips and the program.
    const bool buildUnderTmp = IsUnder(VIERRO_CLIPS_DIR, "/tmp") || IsUnder("/proc/self/exe", "/tmp");
    std::vector<std::string> leftOut;
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.tmpdir && buildUnderTmp) {
            leftOut.push_back(c.what);
            continue;
        }
        // The child's whole writable world: its /tmp when TMPDIR is unset, its home,
        // runtime and temporary folders, and the home its passwd entry names.
        TempFolder root;
        const std::string area = root.File("area");
        const std::string seen = c.tmpdir ? area : "/tmp"; // the area as the child sees it
        const std::string home = area + (c.home == Home::NotAFolder ? "/home-file" : "/home");
        std::vector<std::string> made = {home, area + "/runtime", area + "/tmpdir", area + "/passwd-home"};
        fs::create_directories(area + "/tmpdir");
        fs::create_directory(area + "/passwd-home");
        fs::create_directory(area + "/runtime");
        fs::permissions(area + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
        if (c.home == Home::NotAFolder)
            std::ofstream(home) << "not a folder\n";
        else
            fs::create_directory(home);
        std::ofstream(root.File("passwd")) << PasswdWithHome(seen + "/passwd-home");

        ChildSetup setup;
        setup.environment = EnvironmentWithout({"HOME", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                                                "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "PULSE_SERVER",
                                                "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR"});
        if (c.home != Home::Unset)
            setup.environment.push_back("HOME=" + seen + home.substr(area.size()));
        if (c.runtimeFolder)
            setup.environment.push_back("XDG_RUNTIME_DIR=" + seen + "/runtime");
        if (c.tmpdir)
            setup.environment.push_back("TMPDIR=" + seen + "/tmpdir");
        setup.passwd = root.File("passwd");
        if (!c.tmpdir)
            setup.tmp = area;
        if (c.home == Home::ReadOnly)
            setup.readOnly = home;

        const int status = RunInChild(kLoadsAndPlaysClipsToTheEnd, setup);
        if (status == kChildNotIsolated)
            GTEST_SKIP() << "the system makes no mount namespace for a child here";
        EXPECT_EQ(status, 0) << "the child's test failed";
        EXPECT_EQ(EverythingUnderBut(area, made), std::vector<std::string>{});
    }
    if (!leftOut.empty())
        GTEST_SKIP() << "the build is under /tmp, which a child with no TMPDIR gets empty: not run for "
                     << leftOut.size() << " environments";
}

class ScopedLocale {
public:
    ScopedLocale()
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
    }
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
        EXPECT_NE(outcome.info.description.find("LC_NUMERIC"), std::string::npos) << outcome.info.description;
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

// Dropping files on the panes, delivered as the layer delivers it: a drop handle and
// WM_DROPFILES, the pointer where the handler reads it. Which pane takes the file, what
// follows the load (layout, auto play), and, with the real engine, files of every size
// and name and files that cannot be played.
#include "core/drop.h"
#include "main_window_harness.h"
#include "mediactl/mediaplayerctrl.h"
#include "message_boxes.h"
#include "posting.h"
#include "recording_control.h"
#include "res/resource.h"
#include "slow_storage.h"
#include "storage_faults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder for a test's own files, removed with them afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vierro-drop-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // The file's path; the folders on the way are made.
    std::string Path(const std::string& relative) const
    {
        std::string path = m_path + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        return path;
    }
    std::string CopyOf(const std::string& source, const std::string& relative) const
    {
        std::string path = Path(relative);
        fs::copy_file(source, path, fs::copy_options::overwrite_existing);
        return path;
    }

private:
    std::string m_path;
};

// A clip long enough to be still playing whatever a test does meanwhile.
std::string LongClip() { return Clip("long_white_160x120.mp4"); }

RECT PaneRect(TestableMainWindow& dlg, int pane) { return ClientRectOf(dlg, dlg.Pane(pane).m_hWnd); }

QRect AsQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

QPoint Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

QPoint PaneCentre(TestableMainWindow& dlg, int pane) { return Centre(PaneRect(dlg, pane)); }

void PointerAt(TestableMainWindow& dlg, QPoint client)
{
    POINT p{client.x(), client.y()};
    dlg.ClientToScreen(&p);
    QCursor::setPos(p.x, p.y);
    ASSERT_EQ(QCursor::pos(), QPoint(p.x, p.y));
}

// Drops the files with the pointer at the client point, handled at once.
void DropAt(TestableMainWindow& dlg, QPoint client, const std::vector<std::string>& files)
{
    PointerAt(dlg, client);
    HDROP drop = win32layer::CreateDropHandle(files);
    dlg.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_FALSE(win32layer::IsLiveDrop(drop)) << "the drop handle outlived its message";
}

void DropOn(TestableMainWindow& dlg, int pane, const std::string& file) { DropAt(dlg, PaneCentre(dlg, pane), {file}); }

// What a drop on the pane makes of the file: the load, then the whole layout.
std::vector<ControlCall> LoadAndLayout(int pane, const std::string& file)
{
    std::vector<ControlCall> calls{{pane, 1026, file}};
    for (int i = 0; i < 4; ++i)
        calls.push_back({i, DISPID_AUTOSIZE, "1"});
    for (int i = 0; i < 4; ++i)
        calls.push_back({i, 1018, "1"});
    return calls;
}

QSize PaneSize(TestableMainWindow& dlg, int pane)
{
    RECT r = PaneRect(dlg, pane);
    return {r.right - r.left, r.bottom - r.top};
}

// --- Which pane takes the file -------------------------------------------------------

struct HitCase {
    const char* name;
    QPoint (*point)(TestableMainWindow&);
    int pane; // -1: none
};

const HitCase kHitCases[] = {
    {"inside pane 0", [](TestableMainWindow& d) { return PaneCentre(d, 0); }, 0},
    {"inside pane 1", [](TestableMainWindow& d) { return PaneCentre(d, 1); }, 1},
    {"inside pane 2", [](TestableMainWindow& d) { return PaneCentre(d, 2); }, 2},
    {"inside pane 3", [](TestableMainWindow& d) { return PaneCentre(d, 3); }, 3},
    {"just inside pane 2's top left corner",
     [](TestableMainWindow& d) {
         RECT r = PaneRect(d, 2);
         return QPoint(r.left + 1, r.top + 1);
     },
     2},
    {"just inside pane 1's bottom right corner",
     [](TestableMainWindow& d) {
         RECT r = PaneRect(d, 1);
         return QPoint(r.right - 1, r.bottom - 1);
     },
     1},
    {"on the control panel",
     [](TestableMainWindow& d) { return QPoint(PaneRect(d, 0).left / 2, PaneCentre(d, 0).y()); }, -1},
    {"in the gap between the columns",
     [](TestableMainWindow& d) {
         return QPoint((PaneRect(d, 0).right + PaneRect(d, 1).left) / 2, PaneCentre(d, 0).y());
     },
     -1},
    {"in the gap between the rows",
     [](TestableMainWindow& d) {
         return QPoint(PaneCentre(d, 2).x(), (PaneRect(d, 0).bottom + PaneRect(d, 2).top) / 2);
     },
     -1},
    {"on pane 0's left edge", [](TestableMainWindow& d) { return QPoint(PaneRect(d, 0).left, PaneCentre(d, 0).y()); },
     -1},
    {"on pane 1's top edge", [](TestableMainWindow& d) { return QPoint(PaneCentre(d, 1).x(), PaneRect(d, 1).top); },
     -1},
    {"on pane 0's right edge", [](TestableMainWindow& d) { return QPoint(PaneRect(d, 0).right, PaneCentre(d, 0).y()); },
     -1},
    {"on pane 3's right edge", [](TestableMainWindow& d) { return QPoint(PaneRect(d, 3).right, PaneCentre(d, 3).y()); },
     -1},
    {"on pane 2's bottom edge",
     [](TestableMainWindow& d) { return QPoint(PaneCentre(d, 2).x(), PaneRect(d, 2).bottom); }, -1},
    {"on pane 2's top edge", [](TestableMainWindow& d) { return QPoint(PaneCentre(d, 2).x(), PaneRect(d, 2).top); },
     -1},
    {"on pane 3's left edge", [](TestableMainWindow& d) { return QPoint(PaneRect(d, 3).left, PaneCentre(d, 3).y()); },
     -1},
};

TEST(DropHitTest, LoadsThePaneStrictlyUnderThePointerOnly)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        for (const HitCase& hit : kHitCases) {
            SCOPED_TRACE(hit.name);
            const std::string file = "/clips/" + std::string(hit.name) + ".mp4";
            size_t from = doubles.calls.size();
            DropAt(dlg, hit.point(dlg), {file});
            std::vector<ControlCall> calls = doubles.CallsSince(from);
            if (hit.pane < 0)
                EXPECT_EQ(calls, std::vector<ControlCall>{});
            else
                EXPECT_EQ(calls, LoadAndLayout(hit.pane, file));
        }
    });
}

TEST(DropHitTest, ThePointerWhenTheMessageIsHandledCounts)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // Posted with the pointer on pane 0, handled after it moved on to pane 3.
        const size_t from = doubles.calls.size();
        PointerAt(dlg, PaneCentre(dlg, 0));
        HDROP drop = win32layer::CreateDropHandle({"/clips/b.mp4"});
        PostToWindow(dlg.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        PointerAt(dlg, PaneCentre(dlg, 3));
        EXPECT_TRUE(WaitFor([&] { return !win32layer::IsLiveDrop(drop); }));
        EXPECT_EQ(doubles.CallsSince(from), LoadAndLayout(3, "/clips/b.mp4"));
    });
}

// The first file loads where it was dropped, the others into the empty panes in order;
// those no pane is left for are named in one box.
TEST(Drop, SeveralFilesFillTheEmptyPanesInOrderAndTheRestAreNamed)
{
    RecordingControls doubles;
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        const auto append = [](std::vector<ControlCall>& to, const std::vector<ControlCall>& calls) {
            to.insert(to.end(), calls.begin(), calls.end());
        };
        DropOn(dlg, 1, "/clips/first.mp4");
        size_t from = doubles.calls.size();
        DropAt(dlg, PaneCentre(dlg, 3), {"/clips/one.mp4", "/clips/two.mp4", "/clips/three.mp4"});
        std::vector<ControlCall> expected = LoadAndLayout(3, "/clips/one.mp4");
        expected.push_back({0, 1026, ""});
        append(expected, LoadAndLayout(0, "/clips/two.mp4"));
        expected.push_back({1, 1026, ""}); // it has a file
        expected.push_back({2, 1026, ""});
        append(expected, LoadAndLayout(2, "/clips/three.mp4"));
        EXPECT_EQ(doubles.CallsSince(from), expected);
        EXPECT_EQ(answerer.texts(), std::vector<std::string>{});

        from = doubles.calls.size();
        DropAt(dlg, PaneCentre(dlg, 0), {"/clips/four.mp4", "/clips/five.mp4", "/clips/six.mp4"});
        expected = LoadAndLayout(0, "/clips/four.mp4");
        for (int pane : {1, 2, 3})
            expected.push_back({pane, 1026, ""});
        EXPECT_EQ(doubles.CallsSince(from), expected);
        EXPECT_EQ(answerer.texts(),
                  std::vector<std::string>{"No pane is empty for these files, which were not loaded:\n\n"
                                           "/clips/five.mp4\n/clips/six.mp4"});
    });
}

// Of several files, one that fails says so and the others load.
TEST(Drop, OneOfSeveralFilesThatFailsKeepsNoneOfTheOthersOut)
{
    RecordingControls doubles;
    doubles.failing = {{0, 1026}};
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        DropAt(dlg, PaneCentre(dlg, 0), {"/clips/bad.mp4", "/clips/good.mp4"});
        EXPECT_EQ(FileName(dlg.Pane(1)), "/clips/good.mp4");
    });
    ASSERT_EQ(answerer.texts().size(), 1u);
    EXPECT_NE(answerer.texts()[0].find("pane 0 fails dispid 1026"), std::string::npos) << answerer.texts()[0];
}

TEST(Drop, AutoPlayFollowsTheLayoutAndTheBoxCountsFromTheNextDrop)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        struct Step {
            bool clickBoxFirst;
            int pane;
            bool plays;
        };
        const Step steps[] = {
            {false, 0, false}, {true, 1, true}, {false, 2, true}, {true, 3, false}, {false, 1, false}};
        for (const Step& step : steps) {
            SCOPED_TRACE("pane " + std::to_string(step.pane));
            if (step.clickBoxFirst)
                Click(dlg, IDC_AUTOPLAY);
            ASSERT_EQ(dlg.IsDlgButtonChecked(IDC_AUTOPLAY) == BST_CHECKED, step.plays);
            size_t from = doubles.calls.size();
            DropOn(dlg, step.pane, "/clips/x.mp4");
            std::vector<ControlCall> expected = LoadAndLayout(step.pane, "/clips/x.mp4");
            if (step.plays)
                expected.push_back({step.pane, 2001, ""});
            EXPECT_EQ(doubles.CallsSince(from), expected);
        }
    });
}

TEST(Drop, ANewFileOnALoadedPaneLoadsAgainAndTheGridFollowsItsSize)
{
    RecordingControls doubles;
    RunMainWindow([&](TestableMainWindow& dlg) {
        doubles.contentSize[0] = QSize(640, 360);
        DropOn(dlg, 0, "/clips/big.mp4");
        EXPECT_EQ(PaneRect(dlg, 1).left, PaneRect(dlg, 0).left + 640 + 10);
        EXPECT_EQ(PaneRect(dlg, 2).top, PaneRect(dlg, 0).top + 360 + 10);

        doubles.contentSize[0] = QSize(160, 120);
        size_t from = doubles.calls.size();
        DropOn(dlg, 0, "/clips/small.mp4");
        EXPECT_EQ(doubles.CallsSince(from), LoadAndLayout(0, "/clips/small.mp4"));
        // The other column keeps its width of 224: the gap follows that one now.
        EXPECT_EQ(PaneRect(dlg, 1).left, PaneRect(dlg, 2).right + 10);
        EXPECT_EQ(PaneRect(dlg, 2).top, PaneRect(dlg, 1).bottom + 10);
    });
}

// Qt's drag events as a drag source's offer arrives: the files are read, never moved,
// so the drop is taken as a copy even when the source proposes a move (Shift held in
// a file manager), and then loads from the queue like a posted WM_DROPFILES.
struct OfferCase {
    const char* name;
    Qt::DropActions offered;
    Qt::KeyboardModifiers modifiers;
    Qt::DropAction taken; // IgnoreAction: refused
};

const OfferCase kOffers[] = {
    {"copy or move", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::CopyAction},
    {"move proposed with Shift", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier, Qt::CopyAction},
    {"link proposed with Alt", Qt::CopyAction | Qt::LinkAction, Qt::AltModifier, Qt::CopyAction},
    {"only a link", Qt::LinkAction, Qt::NoModifier, Qt::LinkAction},
    {"only a move", Qt::MoveAction, Qt::NoModifier, Qt::IgnoreAction},
};

TEST(DropFromQt, IsTakenAsACopyAndLoadsFromTheQueue)
{
    RecordingControls doubles;
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        QWidget* window = win32layer::WidgetOf(dlg.m_hWnd);
        for (const OfferCase& offer : kOffers) {
            SCOPED_TRACE(offer.name);
            QMimeData mime;
            mime.setData("text/uri-list", "file:///clips/a%20%FF.mp4\r\nfile:///clips/b.mp4\r\n");
            const QPoint at = PaneCentre(dlg, 1);
            PointerAt(dlg, at);
            const bool taken = offer.taken != Qt::IgnoreAction;

            QDragEnterEvent enter(at, offer.offered, &mime, Qt::LeftButton, offer.modifiers);
            QApplication::sendEvent(window, &enter);
            EXPECT_EQ(enter.isAccepted(), taken);
            if (taken) {
                EXPECT_EQ(enter.dropAction(), offer.taken);
            }

            size_t from = doubles.calls.size();
            QDropEvent drop(QPointF(at), offer.offered, &mime, Qt::LeftButton, offer.modifiers);
            QApplication::sendEvent(window, &drop);
            EXPECT_EQ(drop.isAccepted(), taken);
            if (taken) {
                EXPECT_EQ(drop.dropAction(), offer.taken);
            }
            // Answered at once; loaded from the queue.
            EXPECT_EQ(doubles.CallsSince(from), std::vector<ControlCall>{});
            Pump(50);
            const std::vector<ControlCall> calls = doubles.CallsSince(from);
            if (!taken) {
                EXPECT_EQ(calls, std::vector<ControlCall>{});
                continue;
            }
            // The first file where it was dropped; the list's second into an empty
            // pane, or named once none is left.
            const std::vector<ControlCall> first = LoadAndLayout(1, "/clips/a \xff.mp4");
            ASSERT_GE(calls.size(), first.size());
            EXPECT_EQ(std::vector<ControlCall>(calls.begin(), calls.begin() + static_cast<long>(first.size())), first);
            const bool loaded =
                std::any_of(calls.begin() + static_cast<long>(first.size()), calls.end(), [](const ControlCall& call) {
                    return call.dispid == 1026 && call.argument == "/clips/b.mp4";
                });
            const bool named =
                !answerer.texts().empty() && answerer.texts().back().find("/clips/b.mp4") != std::string::npos;
            EXPECT_TRUE(loaded || named);
        }
    });
}

// --- The real engine -----------------------------------------------------------------

// The panes' places and the window's outer size after each load, worked out by hand from
// the sizes shown: pane 0 stays at (179, 24), pane 1 keeps its top and pane 2 its left;
// the right column and the bottom row sit 10 px beyond the larger of the two before
// them, the window 20 x 40 px beyond the panes (or the panel, which ends at 284).
TEST(DropRealEngine, FourClipsOfDifferentSizesLoadWhereDroppedAndTheGridAndWindowFollow)
{
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // Four empty panes of 224 x 170.
        ASSERT_EQ(AsRect(PaneRect(dlg, 0)), (Rect{179, 24, 403, 194}));
        struct Load {
            int pane;
            const char* clip;
            QSize shown;
            Rect panes[4];
            QSize outer;
        };
        const Load loads[] = {
            {0,
             "red_320x240.mp4",
             {320, 240},
             {{179, 24, 499, 264}, {509, 24, 733, 194}, {179, 274, 403, 444}, {509, 274, 733, 444}},
             {753, 484}},
            {1,
             "blue_640x360.mp4",
             {640, 360},
             {{179, 24, 499, 264}, {509, 24, 1149, 384}, {179, 394, 403, 564}, {509, 394, 733, 564}},
             {1169, 604}},
            {2,
             "anamorphic_352x288.mp4",
             {512, 288},
             {{179, 24, 499, 264}, {701, 24, 1341, 384}, {179, 394, 691, 682}, {701, 394, 925, 564}},
             {1361, 722}},
            {3,
             "rotated_90.mp4",
             {240, 320},
             {{179, 24, 499, 264}, {701, 24, 1341, 384}, {179, 394, 691, 682}, {701, 394, 941, 714}},
             {1361, 754}},
            // Smaller clips on the panes that held the bigger ones: the grid comes back in,
            // and the window becomes narrower.
            {1,
             "red_320x240.mp4",
             {320, 240},
             {{179, 24, 499, 264}, {701, 24, 1021, 264}, {179, 274, 691, 562}, {701, 274, 941, 594}},
             {1041, 634}},
            {2,
             "green_short.mp4",
             {320, 240},
             {{179, 24, 499, 264}, {509, 24, 829, 264}, {179, 274, 499, 514}, {509, 274, 749, 594}},
             {849, 634}},
        };
        for (const Load& load : loads) {
            SCOPED_TRACE(std::string(load.clip) + " on pane " + std::to_string(load.pane));
            RECT before;
            GetWindowRect(dlg.m_hWnd, &before);
            DropOn(dlg, load.pane, Clip(load.clip));
            EXPECT_EQ(FileName(dlg.Pane(load.pane)), Clip(load.clip));
            EXPECT_EQ(PaneSize(dlg, load.pane), load.shown);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(AsRect(PaneRect(dlg, i)), load.panes[i]) << "pane " << i;
            EXPECT_EQ(OuterSize(dlg), load.outer);
            RECT after;
            GetWindowRect(dlg.m_hWnd, &after);
            EXPECT_EQ(after.left, before.left) << "the window moved";
            EXPECT_EQ(after.top, before.top) << "the window moved";
        }
        // Every pane holds what was dropped on it last.
        const char* last[] = {"red_320x240.mp4", "red_320x240.mp4", "green_short.mp4", "rotated_90.mp4"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(FileName(dlg.Pane(i)), Clip(last[i])) << "pane " << i;
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

struct NameCase {
    const char* name;
    std::string relative; // under a fresh folder
};

std::string DeepJapanesePath()
{
    std::string path;
    for (int i = 0; i < 10; ++i)
        path += "日本語のフォルダ名" + std::to_string(i) + "/";
    return path + "赤い動画ファイル.mp4";
}

const NameCase kNames[] = {
    {"spaces", "my clip with spaces.mp4"}, {"quotes", "it's a \"quoted\" clip.mp4"},
    {"leading dash", "-i --help.mp4"},     {"japanese", "赤い動画.mp4"},
    {"emoji", "🎬 clip 🍿.mp4"},       {"not utf-8", "\xff\xfe clip \xff.mp4"},
    {"percent and hash", "100% #1 ?.mp4"}, {"deep japanese folders, longer than 259 bytes", DeepJapanesePath()},
};

TEST(DropRealEngine, NamesOfEveryKindLoadTheRightFile)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        int pane = 0;
        for (const NameCase& name : kNames) {
            SCOPED_TRACE(name.name);
            // Blue on the pane first, so the red clip's size shows that this file loaded.
            DropOn(dlg, pane, Clip("blue_640x360.mp4"));
            const std::string path = folder.CopyOf(Clip("red_320x240.mp4"), name.relative);
            DropOn(dlg, pane, path);
            EXPECT_EQ(FileName(dlg.Pane(pane)), path);
            EXPECT_EQ(PaneSize(dlg, pane), QSize(320, 240));
            pane = (pane + 1) % 4;
        }
        EXPECT_GT(folder.Path(DeepJapanesePath()).size(), 259u);
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

void WriteRandomBytes(const std::string& path, std::streamoff at, size_t count)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    std::mt19937 random(12345);
    for (size_t i = 0; i < count; ++i)
        file.put(static_cast<char>(random() & 0xff));
}

struct BadCase {
    const char* name;
    std::string (*make)(const TempFolder&);
    const char* reason = ""; // part of the message, besides the file's name
};

// A copy of the clip on storage whose reads fail with the error once the bytes given
// have been read.
std::string OnFailingStorage(const TempFolder& t, const char* clip, int error, long long afterBytes)
{
    const std::string path = t.CopyOf(Clip(clip), std::string("failing ") + std::to_string(error) + "/" + clip);
    StorageFaultsConfigure(fs::path(path).parent_path().c_str(), nullptr, error, afterBytes);
    return path;
}

const BadCase kBadFiles[] = {
    {"not a media file", [](const TempFolder&) { return Clip("text_named.mp4"); }},
    {"empty file", [](const TempFolder&) { return Clip("empty.mp4"); }},
    {"folder",
     [](const TempFolder& t) {
         std::string p = t.Path("a folder.mp4");
         fs::create_directory(p);
         return p;
     }},
    {"truncated clip", [](const TempFolder&) { return Clip("truncated.mp4"); }},
    {"clip with its index overwritten",
     [](const TempFolder& t) {
         // The index is written last: random bytes over the second half leave no movie.
         std::string p = t.CopyOf(Clip("red_320x240.mp4"), "corrupt index.mp4");
         auto size = static_cast<std::streamoff>(fs::file_size(p));
         WriteRandomBytes(p, size / 2, static_cast<size_t>(size - size / 2));
         return p;
     }},
    {"fifo",
     [](const TempFolder& t) {
         std::string p = t.Path("pipe.mp4");
         EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
         return p;
     }},
    {"missing file", [](const TempFolder& t) { return t.Path("gone.mp4"); }},
    {"playlist", [](const TempFolder&) { return Clip("playlist.m3u"); }},
    {"still too large to decode", [](const TempFolder&) { return Clip("huge.png"); }},
    {"animation whose frames would take gigabytes", [](const TempFolder&) { return Clip("animation_16000x16000.gif"); },
     "its picture of 16000x16000 would take 6144 MB to show"},
    {"reads that fail", [](const TempFolder& t) { return OnFailingStorage(t, "red_320x240.mp4", EIO, 0); },
     "it could not be read (Input/output error)"},
    {"a mount gone during the load",
     [](const TempFolder& t) { return OnFailingStorage(t, "red_320x240.mp4", ENOTCONN, 4096); },
     "it could not be read (Transport endpoint is not connected)"},
};

TEST(DropRealEngine, EachBadFileShowsOneMessageNamingItAndTheOtherPanesPlayOn)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    const std::string longClip = LongClip();
    RunMainWindow([&](TestableMainWindow& dlg) {
        DropOn(dlg, 0, longClip);
        ASSERT_EQ(FileName(dlg.Pane(0)), longClip);
        dlg.Pane(0).Play();
        for (const BadCase& bad : kBadFiles) {
            SCOPED_TRACE(bad.name);
            const std::string path = bad.make(folder);
            DropOn(dlg, 1, Clip("blue_640x360.mp4"));
            ASSERT_EQ(FileName(dlg.Pane(1)), Clip("blue_640x360.mp4"));
            const size_t boxes = answerer.texts().size();
            RECT panesBefore[4], windowBefore;
            for (int i = 0; i < 4; ++i)
                panesBefore[i] = PaneRect(dlg, i);
            GetWindowRect(dlg.m_hWnd, &windowBefore);

            // As the shell does it: posted, handled from the queue.
            PointerAt(dlg, PaneCentre(dlg, 1));
            HDROP drop = win32layer::CreateDropHandle({path});
            PostToWindow(dlg.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
            EXPECT_TRUE(WaitFor([&] { return !win32layer::IsLiveDrop(drop) && answerer.texts().size() > boxes; }));
            EXPECT_FALSE(win32layer::IsLiveDrop(drop));
            Pump(100);
            ASSERT_EQ(answerer.texts().size(), boxes + 1);
            const std::string& text = answerer.texts().back();
            EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(bad.reason), std::string::npos) << text;
            EXPECT_EQ(FileName(dlg.Pane(1)), "") << "the pane still holds a file";
            // The pane is shown empty where it was: the grid has no hole.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(AsQRect(PaneRect(dlg, i)), AsQRect(panesBefore[i])) << "pane " << i << " moved";
            RECT windowAfter;
            GetWindowRect(dlg.m_hWnd, &windowAfter);
            EXPECT_EQ(AsQRect(windowAfter), AsQRect(windowBefore));

            // Pane 0 plays on, and the window still takes drops.
            const double position = Position(dlg.Pane(0));
            EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(0)) > position + 0.1; }))
                << "pane 0 stopped at " << position;
            DropOn(dlg, 1, Clip("red_320x240.mp4"));
            EXPECT_EQ(FileName(dlg.Pane(1)), Clip("red_320x240.mp4"));
            EXPECT_EQ(answerer.texts().size(), boxes + 1);
        }
    });
    StorageFaultsConfigure(nullptr, nullptr, 0, 0);
}

struct BreakingOffCase {
    const char* name;
    std::string (*make)(const TempFolder&);
    const char* reason;
};

// Files that load and play, and then break off: one the engine reads far ahead of what
// it shows, one whose storage stops answering part way.
const BreakingOffCase kBreakingOff[] = {
    {"a million one-byte samples", [](const TempFolder&) { return Clip("million_samples.mp4"); },
     "the media engine reads far more of it than it can show"},
    {"storage that stops answering while it plays",
     [](const TempFolder& t) {
         const std::string path = t.CopyOf(Clip("long_red_index_first.mp4"), "stalling/clip.mp4");
         StorageFaultsConfigure(fs::path(path).parent_path().c_str(), t.Path("released").c_str(), 0, 100000);
         return path;
     },
     "its storage stopped answering while it played"},
};

// The pane says so when it happens, naming the file, and shows empty; the next file
// dropped on it loads at once and plays, with nothing said of it, as the others play on.
TEST(DropRealEngine, AFileThatBreaksOffWhileItPlaysSaysSoAndThePaneTakesTheNextFile)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        Click(dlg, IDC_AUTOPLAY);
        DropOn(dlg, 0, LongClip());
        for (const BreakingOffCase& c : kBreakingOff) {
            SCOPED_TRACE(c.name);
            const size_t boxes = answerer.texts().size();
            const std::string path = c.make(folder);
            DropOn(dlg, 1, path);
            EXPECT_EQ(answerer.texts().size(), boxes) << answerer.texts().back();
            EXPECT_EQ(FileName(dlg.Pane(1)), path) << "it did not load";
            ASSERT_TRUE(WaitFor([&] { return answerer.texts().size() > boxes; }, 30000)) << "nothing was said";
            const std::string text = answerer.texts().back();
            EXPECT_NE(text.find("Cannot play \"" + path + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_EQ(FileName(dlg.Pane(1)), "");

            const auto dropped = std::chrono::steady_clock::now();
            DropOn(dlg, 1, Clip("blue_640x360.mp4"));
            EXPECT_LT(std::chrono::steady_clock::now() - dropped, kMediaLoadTimeout / 2);
            EXPECT_EQ(FileName(dlg.Pane(1)), Clip("blue_640x360.mp4"));
            EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(1)) > 0.2; })) << "the next file does not play";
            EXPECT_EQ(answerer.texts().size(), boxes + 1) << answerer.texts().back();
            const double position = Position(dlg.Pane(0));
            EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(0)) > position + 0.1; })) << "pane 0 stopped";
        }
    });
    // The engine let go ends once its read returns.
    std::ofstream(folder.Path("released")).put('\n');
    EXPECT_TRUE(WaitFor([] { return StorageFaultsWaiting() == 0; }));
    StorageFaultsConfigure(nullptr, nullptr, 0, 0);
}

// Names that read as markup: the message about a file that does not load shows its
// name as it is written.
TEST(DropRealEngine, AMessageShowsAFilesNameAsWrittenNotAsMarkup)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    const char* names[] = {"<b>bold name.mp4", "&lt;.mp4", "<img src=x>.mp4"};
    RunMainWindow([&](TestableMainWindow& dlg) {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            const std::string path = folder.CopyOf(Clip("text_named.mp4"), name);
            const size_t boxes = answerer.texts().size();
            DropOn(dlg, 0, path);
            ASSERT_TRUE(WaitFor([&] { return answerer.texts().size() > boxes; }));
            EXPECT_NE(answerer.texts().back().find("\"" + path + "\""), std::string::npos) << answerer.texts().back();
        }
    });
    EXPECT_EQ(answerer.textsReadAsMarkup(), std::vector<std::string>{});
}

// Counts what a widget paints.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == QEvent::Paint;
        return false;
    }

private:
    int m_count = 0;
};

// A click on a button as the window system delivers it: press and release.
void ClickAsUser(CWnd& dlg, int id)
{
    QWidget* button = win32layer::WidgetOf(GetDlgItem(dlg.m_hWnd, id));
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

TEST(DropRealEngine, ASlowFileLoadsWhileTheOtherPanesPlayAndAClickMeanwhileComesAfterIt)
{
    SlowStorage storage(std::chrono::milliseconds(700));
    const std::string slowClip = storage.CopyOf(Clip("blue_640x360.mp4"), "far away.mp4");
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        Click(dlg, IDC_AUTOPLAY);
        for (int pane = 1; pane < 4; ++pane)
            DropOn(dlg, pane, LongClip());
        std::vector<std::unique_ptr<PaintCounter>> painted;
        for (int pane = 1; pane < 4; ++pane)
            painted.push_back(std::make_unique<PaintCounter>(win32layer::WidgetOf(dlg.Pane(pane).m_hWnd)));
        ASSERT_TRUE(WaitFor([&] { return Position(dlg.Pane(3)) > 0.1; }));

        // 停止 is clicked as soon as the load has begun; the paints of the other panes are
        // counted until the click is taken.
        std::vector<int> paintsAtDrop, paintsAtStop;
        bool stopTaken = false;
        win32layer::SetMessageSpy([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
            if (hwnd != dlg.m_hWnd)
                return;
            if (msg == WM_DROPFILES) {
                for (auto& counter : painted)
                    paintsAtDrop.push_back(counter->count());
                QTimer::singleShot(0, [&] { ClickAsUser(dlg, IDC_STOP); });
            } else if (msg == WM_COMMAND && LOWORD(wParam) == IDC_STOP && !stopTaken) {
                stopTaken = true;
                EXPECT_EQ(FileName(dlg.Pane(0)), slowClip) << "the click was taken before the load ended";
                for (auto& counter : painted)
                    paintsAtStop.push_back(counter->count());
            }
        });
        PointerAt(dlg, PaneCentre(dlg, 0));
        PostToWindow(dlg.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(win32layer::CreateDropHandle({slowClip})), 0);
        EXPECT_TRUE(WaitFor([&] { return stopTaken; }, 20000));
        win32layer::SetMessageSpy(nullptr);

        EXPECT_EQ(FileName(dlg.Pane(0)), slowClip) << "the slow file did not load";
        EXPECT_EQ(PaneSize(dlg, 0), QSize(640, 360));
        ASSERT_EQ(paintsAtStop.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(paintsAtStop[i] - paintsAtDrop[i], 5) << "pane " << i + 1 << " stopped painting during the load";
        // The click came after the load and its auto play: every pane is stopped, the new one too.
        Pump(300);
        for (int pane = 0; pane < 4; ++pane)
            EXPECT_EQ(Position(dlg.Pane(pane)), 0.0) << "pane " << pane << " still plays";
    });
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

// The window manager's close during a load: it ends the wait at once, and the window's
// close is taken before anything else; what the load given up would report is not shown.
TEST(DropRealEngine, ACloseDuringALoadEndsTheWaitAndTheWindowWithNothingShown)
{
    SlowStorage storage(std::chrono::milliseconds(3000));
    const std::string slowClip = storage.CopyOf(Clip("red_320x240.mp4"), "far away.mp4");
    MessageBoxAnswerer answerer;
    bool closeTaken = false;
    std::string loadedAtClose = "(not closed)";
    RunMainWindow([&](TestableMainWindow& dlg) {
        win32layer::SetMessageSpy([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
            if (hwnd != dlg.m_hWnd)
                return;
            if (msg == WM_DROPFILES) {
                QTimer::singleShot(0, [&] { win32layer::WidgetOf(dlg.m_hWnd)->close(); });
            } else if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && !closeTaken) {
                closeTaken = true;
                loadedAtClose = FileName(dlg.Pane(0));
            }
        });
        PointerAt(dlg, PaneCentre(dlg, 0));
        PostToWindow(dlg.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(win32layer::CreateDropHandle({slowClip})), 0);
        EXPECT_TRUE(WaitFor([&] { return closeTaken; }, 20000)) << "the close was lost";
        win32layer::SetMessageSpy(nullptr);
        EXPECT_TRUE(win32layer::WindowOf(dlg.m_hWnd)->dialog.endDialogCalled);
    });
    // Had the close waited, the file would have loaded first: the storage answers in time.
    EXPECT_EQ(loadedAtClose, "");
    EXPECT_EQ(answerer.texts(), std::vector<std::string>{});
}

// A file whose reads never return (a hung network mount) fails at the load's bound with
// its name, and the engine stuck in its read goes with it: the next file dropped on the
// pane loads as on a new pane, while the other panes play on.
TEST(DropRealEngine, AFileWhoseReadsNeverReturnFailsAndThePaneLoadsTheNextFile)
{
    TempFolder folder;
    const std::string hung = folder.CopyOf(Clip("red_320x240.mp4"), "hung/stuck.mp4");
    StorageFaultsConfigure(fs::path(hung).parent_path().c_str(), folder.Path("released").c_str(), 0, 0);
    MessageBoxAnswerer answerer;
    RunMainWindow([&](TestableMainWindow& dlg) {
        Click(dlg, IDC_AUTOPLAY);
        DropOn(dlg, 0, LongClip());
        const auto start = std::chrono::steady_clock::now();
        DropOn(dlg, 1, hung);
        EXPECT_GE(std::chrono::steady_clock::now() - start, kMediaLoadTimeout);
        EXPECT_EQ(StorageFaultsWaiting(), 1) << "the read was not hung";
        ASSERT_EQ(answerer.texts().size(), 1u);
        EXPECT_NE(answerer.texts()[0].find("\"" + hung + "\""), std::string::npos) << answerer.texts()[0];
        EXPECT_NE(answerer.texts()[0].find("did not open it in time"), std::string::npos) << answerer.texts()[0];

        DropOn(dlg, 1, Clip("blue_640x360.mp4"));
        EXPECT_EQ(answerer.texts().size(), 1u) << answerer.texts().back();
        EXPECT_EQ(FileName(dlg.Pane(1)), Clip("blue_640x360.mp4"));
        EXPECT_EQ(PaneSize(dlg, 1), QSize(640, 360));
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(1)) > 0.2; })) << "the next file does not play";
        const double position = Position(dlg.Pane(0));
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(0)) > position + 0.1; }));
    });
    // The engine let go ends once its read returns.
    std::ofstream(folder.Path("released")).put('\n');
    EXPECT_TRUE(WaitFor([] { return StorageFaultsWaiting() == 0; }));
    StorageFaultsConfigure(nullptr, nullptr, 0, 0);
}

TEST(DropRealEngine, AClipDamagedInTheMiddleLoadsOrIsRefusedButNothingElseStops)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    const std::string path = folder.CopyOf(Clip("red_320x240.mp4"), "damaged.mp4");
    auto size = static_cast<std::streamoff>(fs::file_size(path));
    WriteRandomBytes(path, size / 4, static_cast<size_t>(size / 4));
    RunMainWindow([&](TestableMainWindow& dlg) {
        DropOn(dlg, 0, LongClip());
        dlg.Pane(0).Play();
        Click(dlg, IDC_AUTOPLAY);
        DropOn(dlg, 1, path);
        if (answerer.texts().empty()) {
            // Loaded: it plays through its damage to the end.
            EXPECT_EQ(FileName(dlg.Pane(1)), path);
            EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(1)) > 1.5; }));
        } else {
            ASSERT_EQ(answerer.texts().size(), 1u);
            EXPECT_NE(answerer.texts()[0].find(path), std::string::npos) << answerer.texts()[0];
        }
        const double position = Position(dlg.Pane(0));
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(0)) > position + 0.1; }));
    });
}

TEST(DropRealEngine, AFileRemovedWhileItPlaysLeavesThePaneUsable)
{
    TempFolder folder;
    MessageBoxAnswerer answerer;
    const std::string path = folder.CopyOf(LongClip(), "to be removed.mp4");
    RunMainWindow([&](TestableMainWindow& dlg) {
        Click(dlg, IDC_AUTOPLAY);
        DropOn(dlg, 2, path);
        ASSERT_EQ(FileName(dlg.Pane(2)), path);
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(2)) > 0.2; }));
        ASSERT_TRUE(fs::remove(path));

        double position = Position(dlg.Pane(2));
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(2)) > position + 0.2; })) << "it stopped when removed";
        Click(dlg, IDC_PAUSE);
        Pump(200);
        Click(dlg, IDC_STOP);
        Click(dlg, IDC_PLAY);
        position = Position(dlg.Pane(2));
        EXPECT_TRUE(WaitFor([&] { return Position(dlg.Pane(2)) > position + 0.2; })) << "it did not play again";

        DropOn(dlg, 2, Clip("blue_640x360.mp4"));
        EXPECT_EQ(FileName(dlg.Pane(2)), Clip("blue_640x360.mp4"));
        EXPECT_EQ(PaneSize(dlg, 2), QSize(640, 360));
        // Dropped again by its old name: now it is missing, and says so.
        DropOn(dlg, 2, path);
        EXPECT_EQ(FileName(dlg.Pane(2)), "");
    });
    ASSERT_EQ(answerer.texts().size(), 1u);
    EXPECT_NE(answerer.texts()[0].find(path), std::string::npos) << answerer.texts()[0];
}

} // namespace

// Posted messages as message sequences: windows record what reaches them, and what the
// framework's pre-translation sees, and each scenario compares the record with a table.
// What PostMessageA posts and the drops the shell posts wait in one queue and are taken
// by one rule; a message for a window that has gone reaches no window, not even the
// one that took the old window's slot.
#include "core/drop.h"
#include "core/message_names.h"
#include "event_wait.h"
#include "qthost/host.h"
#include "win32/shellapi.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr UINT kPing = WM_USER + 1;

enum class Stage { PreTranslation, Procedure };

struct Seen {
    std::string window;
    UINT message;
    std::string detail; // a ping's number, a drop's file
    Stage stage;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << seen.window << " " << MessageName(seen.message) << " " << seen.detail
         << (seen.stage == Stage::PreTranslation ? " (pre-translation)" : "");
}

// The windows of a scenario and the record of what they got.
class MessageLog {
public:
    MessageLog()
    {
        s_log = this;
        win32layer::SetPreTranslateHook([](MSG* msg) {
            s_log->Record(msg->hwnd, msg->message, msg->wParam, Stage::PreTranslation);
            return false;
        });
    }
    ~MessageLog()
    {
        win32layer::SetPreTranslateHook(nullptr);
        for (auto& [hwnd, name] : m_names)
            DestroyWindow(hwnd);
        s_log = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    HWND Create(const std::string& name)
    {
        auto* widget = new QWidget;
        widget->setAcceptDrops(true); // Qt offers drops only to a widget that takes them
        HWND hwnd =
            win32layer::CreateHostWindow(widget, "Recorder", &RecordingProc, nullptr, 0, WS_POPUP, WS_EX_ACCEPTFILES);
        m_names[hwnd] = name;
        return hwnd;
    }

    bool Got(HWND hwnd, UINT message, WPARAM wParam) const
    {
        auto it = m_names.find(hwnd);
        return it != m_names.end() &&
               std::find(seen.begin(), seen.end(),
                         Seen{it->second, message, std::to_string(wParam), Stage::Procedure}) != seen.end();
    }

    std::vector<Seen> seen;
    std::vector<HDROP> drops; // as handed to the procedure

private:
    static LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        s_log->Record(hwnd, message, wParam, Stage::Procedure);
        if (message == WM_DROPFILES)
            s_log->drops.push_back(reinterpret_cast<HDROP>(wParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    void Record(HWND hwnd, UINT message, WPARAM wParam, Stage stage)
    {
        auto it = m_names.find(hwnd);
        std::string window = it == m_names.end() ? "unknown" : it->second;
        std::string detail = std::to_string(wParam);
        if (message == WM_DROPFILES) {
            char file[MAX_PATH] = {};
            DragQueryFileA(reinterpret_cast<HDROP>(wParam), 0, file, sizeof file);
            detail = file;
        } else if (message == WM_DESTROY || message == WM_NCDESTROY) {
            detail.clear();
        }
        seen.push_back({window, message, detail, stage});
    }

    static inline MessageLog* s_log = nullptr;
    std::map<HWND, std::string> m_names;
};

// What a file manager's drop brings: the translator takes it and posts WM_DROPFILES.
void DropFile(HWND hwnd, const std::string& path)
{
    QMimeData mime;
    mime.setData("text/uri-list", QByteArray::fromStdString("file://" + path + "\r\n"));
    // Qt gives the drop to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &enter);
    QDropEvent drop(QPointF(5, 6), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &drop);
    ASSERT_TRUE(drop.isAccepted());
}

std::uint32_t SlotOf(HWND hwnd) { return win32layer::HandleSlot(reinterpret_cast<UINT_PTR>(hwnd)); }

// Both kinds of posted message: the pre-translation sees each, then the procedure.
std::vector<Seen> Taken(const std::string& window, UINT message, const std::string& detail)
{
    return {{window, message, detail, Stage::PreTranslation}, {window, message, detail, Stage::Procedure}};
}

TEST(PostedMessages, AMessageForADestroyedWindowReachesNoWindowNotEvenTheOneInItsSlot)
{
    MessageLog log;
    HWND a = log.Create("A");
    ASSERT_TRUE(PostMessageA(a, kPing, 1, 0));
    HDROP posted = win32layer::CreateDropHandle({"/clips/posted.mp4"}, POINT{});
    ASSERT_TRUE(PostMessageA(a, WM_DROPFILES, reinterpret_cast<WPARAM>(posted), 0));
    DropFile(a, "/clips/dropped.mp4");
    ASSERT_TRUE(DestroyWindow(a));

    // Windows are made until one takes A's slot: a handle that was an address would
    // have been A's handle again, and A's messages would have gone to it.
    HWND b = nullptr;
    for (int made = 0; made < 1000 && !b; ++made)
        if (HWND w = log.Create("B"); SlotOf(w) == SlotOf(a))
            b = w;
    ASSERT_NE(b, nullptr) << "no window took the destroyed window's slot";
    EXPECT_NE(b, a);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(IsWindow(b));

    // Posted last, so taken last: once it is in, everything before it has been taken.
    HWND marker = log.Create("marker");
    ASSERT_TRUE(PostMessageA(marker, kPing, 2, 0));
    ASSERT_TRUE(WaitFor([&] { return log.Got(marker, kPing, 2); }));

    std::vector<Seen> expected = {{"A", WM_DESTROY, "", Stage::Procedure}, {"A", WM_NCDESTROY, "", Stage::Procedure}};
    for (const Seen& seen : Taken("marker", kPing, "2"))
        expected.push_back(seen);
    EXPECT_EQ(log.seen, expected);
    // What a dropped message carried ended with it.
    EXPECT_FALSE(win32layer::IsLiveDrop(posted));
}

TEST(PostedMessages, PostedMessagesAndDropsArriveInTheOrderPostedByOneRule)
{
    MessageLog log;
    HWND w = log.Create("W");
    ASSERT_TRUE(PostMessageA(w, kPing, 1, 0));
    DropFile(w, "/clips/first.mp4");
    ASSERT_TRUE(PostMessageA(w, kPing, 2, 0));
    HDROP posted = win32layer::CreateDropHandle({"/clips/posted.mp4"}, POINT{});
    ASSERT_TRUE(PostMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(posted), 0));
    DropFile(w, "/clips/second.mp4");
    ASSERT_TRUE(PostMessageA(w, kPing, 3, 0));
    EXPECT_TRUE(log.seen.empty()) << "a posted message was delivered before the loop ran";
    ASSERT_TRUE(WaitFor([&] { return log.Got(w, kPing, 3); }));

    std::vector<Seen> expected;
    for (const auto& [message, detail] : std::vector<std::pair<UINT, std::string>>{
             {kPing, "1"},
             {WM_DROPFILES, "/clips/first.mp4"},
             {kPing, "2"},
             {WM_DROPFILES, "/clips/posted.mp4"},
             {WM_DROPFILES, "/clips/second.mp4"},
             {kPing, "3"},
         })
        for (const Seen& seen : Taken("W", message, detail))
            expected.push_back(seen);
    EXPECT_EQ(log.seen, expected);
    // Whatever the procedure did, no drop handle outlived its message.
    ASSERT_EQ(log.drops.size(), 3u);
    for (HDROP drop : log.drops)
        EXPECT_FALSE(win32layer::IsLiveDrop(drop));
}

} // namespace

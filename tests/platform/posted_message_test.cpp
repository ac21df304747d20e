// Posted messages as message sequences: windows record what reaches them, and what the
// framework's pre-translation sees, and each scenario compares the record with a table.
// What is posted and the drops the shell posts wait in one queue and are taken
// by one rule; a message for a window that has gone reaches no window, not even the
// one that took the old window's slot.
#include "core/drop.h"
#include "event_wait.h"
#include "message_log.h"
#include "posting.h"
#include "qthost/host.h"
#include "win32/shellapi.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr UINT kPing = WM_USER + 1;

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

// The windows take drops, as the program's main window does.
HWND DropTarget(MessageLog& log, const std::string& name) { return log.CreateTop(name, WS_POPUP, WS_EX_ACCEPTFILES); }

// Both kinds of posted message: the pre-translation sees each, then the procedure. A
// ping carries its number; a drop is told by its file.
std::vector<Seen> Taken(const std::string& window, UINT message, WPARAM ping, const std::string& dropped = "")
{
    return {{window, message, ping, 0, Stage::PreTranslation, dropped},
            {window, message, ping, 0, Stage::Procedure, dropped}};
}

TEST(PostedMessages, AMessageForADestroyedWindowReachesNoWindowNotEvenTheOneInItsSlot)
{
    MessageLog log;
    HWND a = DropTarget(log, "A");
    PostToWindow(a, kPing, 1, 0);
    HDROP posted = win32layer::CreateDropHandle({"/clips/posted.mp4"});
    PostToWindow(a, WM_DROPFILES, reinterpret_cast<WPARAM>(posted), 0);
    DropFile(a, "/clips/dropped.mp4");
    ASSERT_TRUE(DestroyWindow(a));

    // Windows are made until one takes A's slot: a handle that was an address would
    // have been A's handle again, and A's messages would have gone to it.
    HWND b = nullptr;
    for (int made = 0; made < 1000 && !b; ++made)
        if (HWND w = DropTarget(log, "B"); SlotOf(w) == SlotOf(a))
            b = w;
    ASSERT_NE(b, nullptr) << "no window took the destroyed window's slot";
    EXPECT_NE(b, a);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(IsWindow(b));

    // Posted last, so taken last: once it is in, everything before it has been taken.
    HWND marker = DropTarget(log, "marker");
    PostToWindow(marker, kPing, 2, 0);
    ASSERT_TRUE(WaitFor([&] { return log.Got(marker, kPing, 2); }));

    std::vector<Seen> expected = {{"A", WM_DESTROY, 0, 0}, {"A", WM_NCDESTROY, 0, 0}};
    for (const Seen& seen : Taken("marker", kPing, 2))
        expected.push_back(seen);
    EXPECT_EQ(log.seen, expected);
    // What a dropped message carried ended with it.
    EXPECT_FALSE(win32layer::IsLiveDrop(posted));
}

TEST(PostedMessages, PostedMessagesAndDropsArriveInTheOrderPostedByOneRule)
{
    MessageLog log;
    HWND w = DropTarget(log, "W");
    PostToWindow(w, kPing, 1, 0);
    DropFile(w, "/clips/first.mp4");
    PostToWindow(w, kPing, 2, 0);
    HDROP posted = win32layer::CreateDropHandle({"/clips/posted.mp4"});
    PostToWindow(w, WM_DROPFILES, reinterpret_cast<WPARAM>(posted), 0);
    DropFile(w, "/clips/second.mp4");
    PostToWindow(w, kPing, 3, 0);
    EXPECT_TRUE(log.seen.empty()) << "a posted message was delivered before the loop ran";
    ASSERT_TRUE(WaitFor([&] { return log.Got(w, kPing, 3); }));

    std::vector<Seen> expected;
    for (const auto& [message, ping, dropped] : std::vector<std::tuple<UINT, WPARAM, std::string>>{
             {kPing, 1, ""},
             {WM_DROPFILES, 0, "/clips/first.mp4"},
             {kPing, 2, ""},
             {WM_DROPFILES, 0, "/clips/posted.mp4"},
             {WM_DROPFILES, 0, "/clips/second.mp4"},
             {kPing, 3, ""},
         })
        for (const Seen& seen : Taken("W", message, ping, dropped))
            expected.push_back(seen);
    EXPECT_EQ(log.seen, expected);
    // Whatever the procedure did, no drop handle outlived its message.
    ASSERT_EQ(log.drops.size(), 3u);
    for (HDROP drop : log.drops)
        EXPECT_FALSE(win32layer::IsLiveDrop(drop));
}

} // namespace

// The About box from the real main window: its entry at the end of the window menu and
// the system commands that open it modally, until it is ended in any of the ways.
#include "about_box.h"
#include "core/system_menu.h"
#include "event_wait.h"
#include "main_window_harness.h"
#include "recording_control.h"
#include "res/resource.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the About box through a real main window: the menu entry, the system commands that open
// the box, and one that must not. Opening the menu or the box blocks until it is closed, so each
// test first sets up a waiter whose body runs from inside that loop, looks around and closes what
// it found. The checks on ran() afterwards prove that the body was reached.
TEST(AboutBox, TheWindowMenuEndsWithASeparatorAndTheAboutEntry)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HMENU menu = GetSystemMenu(dlg.m_hWnd, FALSE);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(IDM_ABOUT, 16);
        char text[128];
        GetMenuStringA(menu, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "Vierro のﾊﾞｰｼﾞｮﾝ情報(&A)...");
        // The menu as it opens: its last two entries.
        QStringList entries;
        WhenUp<QMenu*> up([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                          [&](QMenu* shown) {
                              for (QAction* action : shown->actions())
                                  entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                              // Closing the menu is what lets TrackSystemMenu return.
                              shown->close();
                          });
        win32layer::TrackSystemMenu(dlg.m_hWnd, POINT{0, 0});
        ASSERT_TRUE(up.ran());
        // Stops here on a shorter menu, as the next line takes the last two entries.
        ASSERT_GE(entries.size(), 2);
        EXPECT_EQ(entries.mid(entries.size() - 2), (QStringList{"-", "Vierro のﾊﾞｰｼﾞｮﾝ情報(&A)..."}));
    });
}

struct OpenCase {
    UINT command;
    Ending ending;
};

std::vector<OpenCase> OpenCases()
{
    const Ending endings[] = {Ending::OkButton, Ending::EnterKey, Ending::EscapeKey, Ending::CloseCommand,
                              Ending::CloseBox};
    std::vector<OpenCase> cases;
    // These are all the values that the mask 0xFFF0 reduces to 16. The five endings take turns: 16
    // gets the OK button, 17 Enter, 21 the OK button again, so each ending is used at least three
    // times.
    for (UINT command = 16; command <= 31; ++command)
        cases.push_back({command, endings[(command - 16) % std::size(endings)]});
    return cases;
}

class AboutCommand : public testing::TestWithParam<OpenCase> {};

TEST_P(AboutCommand, OpensTheBoxModallyUntilItIsEnded)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        // Both flags start at the value that fails the test, so they pass only if the body ran and
        // changed them.
        bool ownerEnabledMeanwhile = true;
        bool linkBound = false;
        WhenAboutBoxUp up([&](HWND about) {
            ownerEnabledMeanwhile = IsWindowEnabled(dlg.m_hWnd);
            // FromHandlePermanent makes no temporary wrapper, so a non-null result means that a
            // lasting CWnd object is attached to the link control.
            linkBound = CWnd::FromHandlePermanent(GetDlgItem(about, IDC_HOMEPAGE_LINK)) != nullptr;
            End(about, GetParam().ending);
        });
        // Returns only when the box has ended; the checks below see the main window enabled again
        // and the box gone.
        dlg.SendMessage(WM_SYSCOMMAND, GetParam().command, 0);
        EXPECT_TRUE(up.ran());
        EXPECT_FALSE(ownerEnabledMeanwhile);
        EXPECT_TRUE(linkBound);
        EXPECT_TRUE(IsWindowEnabled(dlg.m_hWnd));
        EXPECT_EQ(OpenAboutBox(), nullptr);
        EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    });
}

INSTANTIATE_TEST_SUITE_P(Commands, AboutCommand, testing::ValuesIn(OpenCases()),
                         [](const testing::TestParamInfo<OpenCase>& info) {
                             // Test names must be unique within the suite, and each command occurs
                             // once.
                             return std::to_string(info.param.command);
                         });

TEST(AboutBox, OtherCommandsDoNotOpenIt)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        // Should the box open after all, this closes it, so that the test fails instead of hanging
        // in the modal loop.
        WhenAboutBoxUp up([](HWND about) { End(about, Ending::OkButton); });
        // The first value past the range: 32 masked with 0xFFF0 stays 32 and does not match
        // IDM_ABOUT.
        dlg.SendMessage(WM_SYSCOMMAND, 32, 0);
        Pump(50);
        EXPECT_FALSE(up.ran());
    });
}

} // namespace

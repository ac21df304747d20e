// The menu kit: its six drawing styles from static set-up, style 2 current, and its
// drawing of the window menu as the popup opens.
#include "core/system_menu.h"
#include "event_wait.h"
#include "menukit/newmenu.h"
#include "qthost/host.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(MenuKit, SetsUpSixStylesWithStyleTwoCurrent)
{
    for (UINT style = 0; style < 6; ++style)
        EXPECT_NE(CNewMenu::Style(style), nullptr) << style;
    EXPECT_EQ(CNewMenu::Style(6), nullptr);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
    // Selecting the current style keeps it; an unknown style changes nothing.
    EXPECT_EQ(CNewMenu::SetMenuDrawMode(2), 2u);
    EXPECT_EQ(CNewMenu::SetMenuDrawMode(6), static_cast<UINT>(-1));
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 2u);
}

TEST(MenuKit, DrawsTheWindowMenuInTheCurrentStyle)
{
    QWidget window;
    HWND hwnd = win32layer::CreateHostWindow(&window, "#32770", win32layer::DialogClassProc, nullptr, 0,
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, /*ownsWidget=*/false);
    window.show();
    QString styleSheet;
    QStringList entries;
    WhenUp<QMenu*> up([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                      [&](QMenu* menu) {
                          styleSheet = menu->styleSheet();
                          for (QAction* action : menu->actions())
                              entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                          menu->close();
                      });
    win32layer::TrackSystemMenu(hwnd, POINT{0, 0});
    EXPECT_TRUE(up.ran());
    const CNewMenu::DrawStyle* style = CNewMenu::Style(CNewMenu::GetMenuDrawMode());
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(styleSheet.contains(QStringLiteral("background: #fcfcf9")));
    // The standard entries, unchanged, in order.
    EXPECT_EQ(entries, (QStringList{"元のサイズに戻す(&R)", "移動(&M)", "サイズ変更(&S)", "最小化(&N)", "最大化(&X)",
                                    "-", "閉じる(&C)"}));
    DestroyWindow(hwnd);
}

} // namespace

// The About box from the real main window: its entry at the end of the window menu,
// the system commands that open it modally, the ways it ends, a fresh label on every
// opening, and pictures of it with its link in the three colours.
#include "about/aboutboxdlg.h"
#include "label_harness.h"
#include "main_window_harness.h"
#include "message_boxes.h"
#include "recording_control.h"
#include "res/build_settings.h"
#include "res/resource.h"
#include "shots.h"
#include "temp_desktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr char kAboutCaption[] = "Vierroのﾊﾞｰｼﾞｮﾝ情報";

HWND OpenAboutBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        HWND hwnd = win32layer::FromWidget(widget);
        const win32layer::Window* window = win32layer::WindowOf(hwnd);
        if (window && widget->isVisible() && window->className == "#32770" && window->text == kAboutCaption)
            return hwnd;
    }
    return nullptr;
}

// Runs the body once the About box is up, from inside its modal loop.
struct WhenAboutBoxUp : WhenUp<HWND> {
    explicit WhenAboutBoxUp(std::function<void(HWND)> body)
        : WhenUp<HWND>(OpenAboutBox, std::move(body))
    {
    }
};

enum class Ending { OkButton, EnterKey, EscapeKey, CloseCommand, CloseBox };

void End(HWND about, Ending how)
{
    switch (how) {
    case Ending::OkButton:
        static_cast<QPushButton*>(win32layer::WidgetOf(GetDlgItem(about, IDOK)))->click();
        break;
    case Ending::EnterKey:
        SendKey(about, Qt::Key_Return);
        break;
    case Ending::EscapeKey:
        SendKey(about, Qt::Key_Escape);
        break;
    case Ending::CloseCommand:
        SendMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case Ending::CloseBox:
        win32layer::WidgetOf(about)->close();
        break;
    }
}

TEST(AboutBox, TheWindowMenuEndsWithASeparatorAndTheAboutEntry)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HMENU menu = GetSystemMenu(dlg.m_hWnd, FALSE);
        ASSERT_NE(menu, nullptr);
        int count = GetMenuItemCount(menu);
        ASSERT_GE(count, 2);
        EXPECT_EQ(GetMenuItemID(menu, count - 2), 0u); // a separator
        EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUT));
        EXPECT_EQ(IDM_ABOUT, 16);
        char text[128];
        GetMenuStringA(menu, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "Vierro のﾊﾞｰｼﾞｮﾝ情報(&A)...");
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
    for (UINT command = 16; command <= 31; ++command)
        cases.push_back({command, endings[(command - 16) % std::size(endings)]});
    return cases;
}

class AboutCommand : public testing::TestWithParam<OpenCase> {};

TEST_P(AboutCommand, OpensTheBoxModallyUntilItIsEnded)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        bool ownerEnabledMeanwhile = true;
        bool linkBound = false;
        WhenAboutBoxUp up([&](HWND about) {
            ownerEnabledMeanwhile = IsWindowEnabled(dlg.m_hWnd);
            linkBound = CWnd::FromHandlePermanent(GetDlgItem(about, IDC_HOMEPAGE_LINK)) != nullptr;
            End(about, GetParam().ending);
        });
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
                             return std::to_string(info.param.command);
                         });

TEST(AboutBox, OtherCommandsDoNotOpenIt)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        WhenAboutBoxUp up([](HWND about) { End(about, Ending::OkButton); });
        dlg.SendMessage(WM_SYSCOMMAND, 32, 0);
        Pump(50);
        EXPECT_FALSE(up.ran());
    });
}

TEST(AboutBox, EveryOpeningStartsWithAFreshLink)
{
    RecordingControls doubles;
    temp_desktop::ClearRecord();
    MessageBoxAnswerer boxes;
    RunMainWindow([](TestableMainWindow& dlg) {
        COLORREF afterClick = 0;
        {
            WhenAboutBoxUp up([&](HWND about) {
                HWND link = GetDlgItem(about, IDC_HOMEPAGE_LINK);
                ClickAt(link, {2, 2});
                afterClick = AskColour(link).text;
                End(about, Ending::OkButton);
            });
            dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
        }
        EXPECT_EQ(afterClick, RGB(85, 26, 139));
        COLORREF onReopening = 0;
        WhenAboutBoxUp up([&](HWND about) {
            onReopening = AskColour(GetDlgItem(about, IDC_HOMEPAGE_LINK)).text;
            End(about, Ending::OkButton);
        });
        dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
        EXPECT_EQ(onReopening, RGB(0, 0, 238));
    });
    EXPECT_EQ(temp_desktop::WaitForRecord(), std::vector<std::string>{VIERRO_HOMEPAGE});
    EXPECT_TRUE(boxes.texts().empty());
}

QRect AreaOf(HWND about, HWND child)
{
    const QWidget* widget = win32layer::WidgetOf(child);
    return QRect(widget->mapTo(win32layer::WidgetOf(about), QPoint(0, 0)), widget->size());
}

TEST(AboutBox, PicturesShowTheIconTheTextsAndTheLinkInItsThreeColours)
{
    RecordingControls doubles;
    temp_desktop::ClearRecord();
    RunMainWindow([](TestableMainWindow& dlg) {
        WhenAboutBoxUp up([&](HWND about) {
            std::vector<HWND> children = win32layer::ChildrenOf(about);
            ASSERT_EQ(children.size(), 5u);
            HWND icon = children[0];
            HWND link = GetDlgItem(about, IDC_HOMEPAGE_LINK);
            const COLORREF linkColour = RGB(0, 0, 238), hover = RGB(255, 0, 0), visited = RGB(85, 26, 139);
            QRect linkArea = AreaOf(about, link);
            QRect iconArea = AreaOf(about, icon);

            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            auto ink = [&](const QImage& image, const QRect& area, COLORREF colour) {
                return CountInk(image, area, colour, face);
            };

            QImage plain = Shoot(about, "about_link");
            QRect iconPicture(iconArea.topLeft(), QSize(32, 32));
            EXPECT_LT(CountColour(plain, iconPicture, face), 32 * 32 / 2);
            QRect textsArea = AreaOf(about, children[1]).united(AreaOf(about, children[2]));
            EXPECT_GT(ink(plain, textsArea, GetSysColor(COLOR_BTNTEXT)), 100);
            EXPECT_GT(ink(plain, linkArea, linkColour), 50);
            EXPECT_EQ(ink(plain, linkArea, hover), 0);
            EXPECT_EQ(ink(plain, linkArea, visited), 0);

            MoveMouseTo(link, {2, 2});
            QImage hovering = Shoot(about, "about_hover");
            EXPECT_GT(ink(hovering, linkArea, hover), 50);
            EXPECT_EQ(ink(hovering, linkArea, linkColour), 0);

            ClickAt(link, {2, 2});
            MovePointerAway();
            ASSERT_TRUE(WaitFor([&] { return !IsUnderlined(link); }));
            QImage seen = Shoot(about, "about_visited");
            EXPECT_GT(ink(seen, linkArea, visited), 50);
            EXPECT_EQ(ink(seen, linkArea, linkColour), 0);
            EXPECT_EQ(ink(seen, linkArea, hover), 0);
            End(about, Ending::OkButton);
        });
        dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
        EXPECT_TRUE(up.ran());
    });
    temp_desktop::WaitForRecord();
}

} // namespace

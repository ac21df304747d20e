// The main window: its template as built, its initialisation's order of calls, the
// keys and commands that leave it open or close it, its icons and its minimised paint.
#include "case_name.h"
#include "core/message_names.h"
#include "core/system_menu.h"
#include "main_window_harness.h"
#include "message_boxes.h"
#include "recording_control.h"
#include "res/resource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// One row of the template table. Rows are matched to the window's children by position, so the
// order of creation is checked along with each control's properties.
struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    bool visible;
};

TEST(MainWindow, IsBuiltFromItsTemplate)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HWND hwnd = dlg.m_hWnd;
        EXPECT_EQ(win32layer::WindowOf(hwnd)->text, "Vierro");
        // Only these two bits are compared; the window may carry other extended styles without
        // failing here.
        EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_ACCEPTFILES),
                  static_cast<LONG>(WS_EX_APPWINDOW | WS_EX_ACCEPTFILES));
        EXPECT_TRUE(IsWindowVisible(hwnd));
        const ExpectedControl expected[] = {
            {IDC_STATIC, "Button", "コントロール", true}, {IDC_CONTINUOUS, "Button", "連続再生", true},
            {IDC_AUTOPLAY, "Button", "自動再生", true},   {IDC_TOPMOST, "Button", "常に手前表示", true},
            {IDC_PLAY, "Button", "再生", true},           {IDC_STOP, "Button", "停止", true},
            {IDC_PAUSE, "Button", "一時停止", true},      {IDC_SOUND_ON, "Button", "音声ON", true},
            {IDC_MUTE, "Button", "消音", true},           {IDC_PANE0, "AfxOleControl", "", true},
            {IDC_PANE1, "AfxOleControl", "", true},       {IDC_PANE2, "AfxOleControl", "", true},
            {IDC_PANE3, "AfxOleControl", "", true},       {IDOK, "Button", "OK", false},
            {IDCANCEL, "Button", "ｷｬﾝｾﾙ", false},
        };
        std::vector<HWND> children = win32layer::ChildrenOf(hwnd);
        // Fatal, because the loop below uses the child's index in the expected table and a surplus
        // child would read past its end.
        ASSERT_EQ(children.size(), std::size(expected));
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(win32layer::WindowOf(children[i])->id, expected[i].id);
            EXPECT_EQ(win32layer::WindowOf(children[i])->className, expected[i].className);
            EXPECT_EQ(win32layer::WindowOf(children[i])->text, expected[i].text);
            EXPECT_EQ(IsWindowVisible(children[i]) != FALSE, expected[i].visible);
        }
        for (int box : {IDC_CONTINUOUS, IDC_AUTOPLAY, IDC_TOPMOST})
            EXPECT_EQ(IsDlgButtonChecked(hwnd, box), BST_UNCHECKED);
        // Dialog units with IPAPGothic 9 pt: 7 x 13 base units. The Play button at
        // (14, 79) 71 x 18 units is (25, 128) 124 x 30 pixels: each edge is converted
        // on its own, as on the original platform.
        EXPECT_EQ(win32layer::WindowOf(hwnd)->dialog.baseUnitX, 7);
        EXPECT_EQ(win32layer::WindowOf(hwnd)->dialog.baseUnitY, 13);
        // Worked through: left 14 * 7 / 4 = 24.5 gives 25, right 85 * 7 / 4 = 148.75 gives 149, so
        // the width is 124. Top 79 * 13 / 8 = 128.375 gives 128, bottom 97 * 13 / 8 = 157.625
        // gives 158, so the height is 30. Converting the height by itself would give 29.25, that
        // is 29.
        RECT play = ClientRectOf(dlg, GetDlgItem(hwnd, IDC_PLAY));
        EXPECT_EQ(play.left, 25);
        EXPECT_EQ(play.top, 128);
        EXPECT_EQ(play.right - play.left, 124);
        EXPECT_EQ(play.bottom - play.top, 30);
        // The data exchange bound the panes: GetDlgItem returns the members.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.GetDlgItem(IDC_PANE0 + i), &dlg.Pane(i));
    });
}

TEST(MainWindow, InitialisationSetsPropertiesPropertyByPropertyThenLaysOut)
{
    RecordingControls doubles;
    // With an empty callback no call comes from the test itself, and comparing the whole list
    // makes an extra or missing call fail too.
    RunMainWindow([](TestableMainWindow&) {});
    std::vector<ControlCall> expected;
    // The property is the outer loop: 3 x 4 = 12 calls here, 20 with the two loops below. Setting
    // everything pane by pane would make the same calls in another order and fail.
    for (DISPID dispid : {1017, 1108, 1021})
        for (int pane = 0; pane < 4; ++pane)
            expected.push_back({pane, dispid, "0"});
    // All four panes get this setting before the first one gets 1018; merging the two loops would
    // change the expected order.
    for (int pane = 0; pane < 4; ++pane)
        expected.push_back({pane, DISPID_AUTOSIZE, "1"});
    for (int pane = 0; pane < 4; ++pane)
        expected.push_back({pane, 1018, "1"});
    EXPECT_EQ(doubles.calls, expected);
}

TEST(MainWindow, PaneFailingASettingSkipsTheRestAndTheLayoutButTheWindowOpens)
{
    RecordingControls doubles;
    // Registered before the window runs, since the calls it affects are made while the window
    // opens.
    doubles.failing.insert({2, 1108});
    MessageBoxAnswerer answerer;
    bool opened = false;
    RunMainWindow([&](TestableMainWindow& dlg) { opened = IsWindowVisible(dlg.m_hWnd); });
    EXPECT_TRUE(opened);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(doubles.calls.empty());
    // The double records a call even when it fails it, so the failing call is the last one in the
    // list.
    EXPECT_EQ(doubles.calls.back(), (ControlCall{2, 1108, "0"}));
    // Four calls for 1017, then 1108 on panes 0, 1 and 2. Pane 3, property 1021 and both later
    // loops are not reached.
    EXPECT_EQ(doubles.calls.size(), 4u + 3u);
    ASSERT_EQ(answerer.texts().size(), 1u);
    EXPECT_EQ(answerer.texts()[0], "pane 2 fails dispid 1108");
}

TEST(MainWindow, EnterAndEscapeLeaveItOpen)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(win32layer::WindowOf(focus)->id, IDC_CONTINUOUS); // the first tab stop
        SendKey(focus, Qt::Key_Return);
        SendKey(focus, Qt::Key_Escape);
        // The keys are tried from a push button as well, since Enter on a focused button may be
        // handled differently from Enter on a check box.
        SendKey(GetDlgItem(dlg.m_hWnd, IDC_PLAY), Qt::Key_Return);
        Pump();
        EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
        // Checked besides visibility because ending a modal dialog first only marks it as ended;
        // the window may still be showing at that moment.
        EXPECT_FALSE(win32layer::WindowOf(dlg.m_hWnd)->dialog.endDialogCalled);
    });
}

// Each way of closing ends the modal run with IDOK.
struct CloseCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the window
    // handle is all they get.
    void (*close)(HWND);
};

// Windows keeps the low four bits of a WM_SYSCOMMAND parameter for itself, so a handler has to
// mask them: 0xF06F & 0xFFF0 = 0xF060, which is SC_CLOSE. The case with low bits fails if the raw
// value is compared.
const CloseCase kCloseCases[] = {
    {"window manager close", [](HWND hwnd) { win32layer::WidgetOf(hwnd)->close(); }},
    {"SC_CLOSE", [](HWND hwnd) { SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"SC_CLOSE with low bits", [](HWND hwnd) { SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE | 0xF, 0); }},
    {"Alt+F4", [](HWND hwnd) { SendKey(GetFocus() ? GetFocus() : hwnd, Qt::Key_F4, Qt::AltModifier); }},
    {"window menu Close",
     [](HWND hwnd) {
         // Set up before the menu is opened, so that its action can answer the menu while it is
         // up. The cast yields null while there is no popup or the popup is not a menu.
         WhenUp<QMenu*> up([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                           [](QMenu* menu) {
                               // Matching the beginning of the text leaves room for whatever
                               // follows the word, such as a shortcut.
                               for (QAction* action : menu->actions())
                                   if (action->text().startsWith(QStringLiteral("閉じる")))
                                       menu->setActiveAction(action);
                               // Making the entry active only highlights it; the Enter key is what
                               // chooses it.
                               QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                               QApplication::sendEvent(menu, &enter);
                           });
         win32layer::TrackSystemMenu(hwnd, POINT{10, 10});
     }},
};

class CloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, EndsTheWindowWithIdOk)
{
    RecordingControls doubles;
    bool closed = false;
    INT_PTR result = RunMainWindow([&](TestableMainWindow& dlg) {
        GetParam().close(dlg.m_hWnd);
        // Read before the callback returns, because the run also ends when a callback closes
        // nothing. The result alone would not show that this case ended the dialog.
        closed = win32layer::WindowOf(dlg.m_hWnd)->dialog.endDialogCalled;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, IDOK);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the spaces and the
// plus sign in the table cannot be used as they stand.
INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, testing::ValuesIn(kCloseCases), CaseName<CloseCase>);

TEST(MainWindow, OtherSystemCommandsGetDefaultProcessing)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        // A handler that swallowed every system command, and not just SC_CLOSE, would leave the
        // window unminimised here.
        dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(dlg.IsIconic());
        dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(dlg.IsIconic());
        EXPECT_FALSE(win32layer::WindowOf(dlg.m_hWnd)->dialog.endDialogCalled);
    });
}

TEST(MainWindow, BothWindowIconsAreTheSmallImage)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HWND hwnd = dlg.m_hWnd;
        EXPECT_EQ(win32layer::WindowOf(hwnd)->icons[ICON_BIG], dlg.m_hIcon);
        EXPECT_EQ(win32layer::WindowOf(hwnd)->icons[ICON_SMALL], dlg.m_hIcon);
        // Without this the two comparisons above would also hold if every icon were null, and the
        // lookups below would have nothing to look up.
        ASSERT_NE(dlg.m_hIcon, nullptr);
        EXPECT_EQ(win32layer::Lookup<win32layer::Icon>(dlg.m_hIcon)->image.width, 16);
        EXPECT_EQ(win32layer::Lookup<win32layer::Icon>(dlg.m_hIcon)->image.height, 16);
        EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.m_hIcon);
    });
}

TEST(MainWindow, MinimisedPaintCentresTheIconAtTheSystemSize)
{
    RecordingControls doubles;
    RunMainWindow([](TestableMainWindow& dlg) {
        HWND hwnd = dlg.m_hWnd;
        // A client area of 36 x 36, whatever frame the platform adds.
        RECT outer, client;
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        // The client rectangle starts at 0, 0, so outer size minus client size is the frame. With
        // a frame 8 wide in all, the window is made 36 + 8 = 44 wide.
        SetWindowPos(hwnd, nullptr, 0, 0, 36 + (outer.right - outer.left) - client.right,
                     36 + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(hwnd, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(hwnd));
        ASSERT_EQ(win32layer::WidgetOf(hwnd)->size(), QSize(36, 36));
        QImage painted(36, 36, QImage::Format_RGB32);
        // A colour the window is not expected to paint, so that pixels left untouched can be told
        // from the background.
        painted.fill(Qt::magenta);
        // Passing only this flag leaves out DrawChildren, so the controls are not drawn over the
        // icon.
        win32layer::WidgetOf(hwnd)->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // (36 - 32 + 1) / 2 = 2: the 16 x 16 image stretched to 32 x 32 at (2, 2).
        QImage expected = win32layer::QImageOf(win32layer::Lookup<win32layer::Icon>(dlg.m_hIcon)->image).scaled(32, 32);
        QRgb background = painted.pixel(0, 0);
        EXPECT_NE(background, QColor(Qt::magenta).rgb());
        // The icon covers 2 to 33 in both directions, so (1, 1) and (34, 34) are the nearest
        // diagonal pixels outside it. An icon shifted or drawn too large can show up here.
        EXPECT_EQ(painted.pixel(1, 1), background);
        EXPECT_EQ(painted.pixel(34, 34), background);
        // Only fully opaque icon pixels are compared; translucent ones would be blended with the
        // background and have no fixed value.
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(expected.pixel(x, y)) == 255 &&
                    painted.pixel(x + 2, y + 2) != (expected.pixel(x, y) | 0xFF000000u))
                    ++differing;
        EXPECT_EQ(differing, 0);
        ShowWindow(hwnd, SW_RESTORE);
    });
}

TEST(MainWindow, F1ReachesTheApplicationsHelp)
{
    RecordingControls doubles;
    std::vector<std::string> trace;
    RunMainWindow([&](TestableMainWindow& dlg) {
        // The spy sees messages of other windows too, so it keeps only the two kinds of interest
        // sent to the main window. The low word of WM_COMMAND's parameter is the command's
        // identifier.
        win32layer::SetMessageSpy([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
            if (hwnd == dlg.m_hWnd && (msg == WM_HELP || msg == WM_COMMAND))
                trace.push_back(MessageName(msg) + " " + std::to_string(LOWORD(wParam)));
        });
        SendKey(GetFocus(), Qt::Key_F1);
        // Removed before the callback returns, because the spy refers to dlg, which must not be
        // used once the window is gone.
        win32layer::SetMessageSpy(nullptr);
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"WM_HELP 0", "WM_COMMAND " + std::to_string(ID_HELP)}));
    // The trace shows only that the command was sent; this shows that the application object
    // handles it.
    EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP, CN_COMMAND)); // the application's map has it
}

} // namespace

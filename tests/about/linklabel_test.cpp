// The link label on a dialog of the tests' own: its size after fitting to its text, its
// fonts and colours as the pointer comes and goes, its cursor and its tooltip.
#include "absent_module.h"
#include "label_harness.h"
#include "win32/commctrl.h"

#include <QFontMetrics>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks how a link label behaves once it is bound to a STATIC control: the size it takes, the
// fonts and colours it answers with, its cursor and its tip. A typical test builds a LabelDialog,
// binds control 0, drives the pointer, then compares the label's fields with what the platform
// layer holds for the same window. Binding does much of the work under test, so anything that must
// differ beforehand (style, size, font, absent module) is set up before Bind. Leaving is noticed
// by a timer and not by a mouse event, so tests that move the pointer away wait for
// m_pointerInside to clear.
constexpr char kUrl[] = "https://vierro.example.org/";

// The rectangle is relative to the parent widget, the same coordinates SetWindowPos takes for a
// child, so results compare directly with the position a test set.
QRect GeometryOf(HWND hwnd) { return win32layer::WidgetOf(hwnd)->geometry(); }

// Works out the expected extent independently of the label, from the font the control has at the
// time of the call. The QFont is a copy, so underlining it leaves the control's own font alone.
QSize UnderlinedExtent(HWND hwnd, const std::string& text)
{
    QFont font = *win32layer::QFontOf(win32layer::WindowOf(hwnd)->font);
    font.setUnderline(true);
    QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(QString::fromUtf8(text.c_str())), metrics.height()};
}

// One row gives a style and how far the control's size starts from its text's extent, then where
// the fitted control must end up. Shifts are relative to the starting corner and the last two
// fields are relative to the text. CenterOddWider starts 9 wider: 4 come off each side, so left
// moves from 20 to 24 and the width ends 1 above the text's.
struct FitCase {
    const char* name;
    DWORD style;
    int extraWidth;  // the control's width less the text's
    int extraHeight; // the control's height less the text's
    // Where the fitted control is, against where it was and the text's extent.
    int leftShift;
    // For SS_RIGHT the whole difference goes into the left shift. A control 7 narrower than its
    // text at left 20 moves to 13, and its right edge stays at 13 plus the text's width.
    int topShift;
    int widthLessText;
    int heightLessText;
};

// Odd differences halve toward zero: 9 / 2 = 4 and -9 / 2 = -4 on each side.
const FitCase kFitCases[] = {
    {"LeftTopKeepsTheCorner", SS_LEFT, 9, 5, 0, 0, 0, 0},
    {"LeftShrinksOrGrows", SS_LEFT, -9, -5, 0, 0, 0, 0},
    {"CenterEvenWider", SS_CENTER, 8, 0, 4, 0, 0, 0},
    {"CenterOddWider", SS_CENTER, 9, 0, 4, 0, 1, 0},
    {"CenterOddNarrower", SS_CENTER, -9, 0, -4, 0, -1, 0},
    {"RightKeepsTheRightEdge", SS_RIGHT, 9, 0, 9, 0, 0, 0},
    {"RightNarrowerKeepsTheRightEdge", SS_RIGHT, -7, 0, -7, 0, 0, 0},
    {"CenterImageOddTaller", SS_CENTERIMAGE, 0, 5, 0, 2, 0, 1},
    {"CenterImageOddShorter", SS_CENTERIMAGE, 0, -5, 0, -2, 0, -1},
    {"CenterBoth", SS_CENTER | SS_CENTERIMAGE, 7, 6, 3, 3, 1, 0},
};

class FitToTextCase : public testing::TestWithParam<FitCase> {};

TEST_P(FitToTextCase, TakesTheExtentOfItsTextInTheUnderlinedFont)
{
    const FitCase& c = GetParam();
    LabelDialog dialog({{c.style, kUrl}});
    HWND control = dialog.item(0);
    // Measured before binding, because the starting size below is built from the text's extent.
    QSize text = UnderlinedExtent(control, kUrl);
    SetWindowPos(control, nullptr, 20, 30, text.width() + c.extraWidth, text.height() + c.extraHeight, SWP_NOZORDER);
    // Binding alone does the fitting; FitToText is not called here.
    dialog.Bind(0);
    QRect fitted = GeometryOf(control);
    EXPECT_EQ(fitted.left(), 20 + c.leftShift);
    EXPECT_EQ(fitted.top(), 30 + c.topShift);
    EXPECT_EQ(fitted.width(), text.width() + c.widthLessText);
    EXPECT_EQ(fitted.height(), text.height() + c.heightLessText);
}

INSTANTIATE_TEST_SUITE_P(Styles, FitToTextCase, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(LinkLabel, EmptyTextGivesAnEmptyAddressAndOnlyItsBorderWide)
{
    LabelDialog dialog({{SS_LEFT, ""}});
    LabelProbe& label = dialog.Bind(0);
    EXPECT_TRUE(label.m_url.IsEmpty());
    EXPECT_EQ(GeometryOf(dialog.item(0)).width(), 0);
    // The height still comes from the font, so a label without text collapses in width only.
    EXPECT_EQ(GeometryOf(dialog.item(0)).height(), UnderlinedExtent(dialog.item(0), "").height());
}

TEST(LinkLabel, NotFittedWhenAskedNot)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    // Taken before Bind, which fits the control because m_fitToText starts as TRUE.
    QRect before = GeometryOf(dialog.item(0));
    LabelProbe& label = dialog.Bind(0);
    label.m_fitToText = FALSE;
    // Puts back the size from before the fitting, so that the direct call below would visibly
    // change it if the flag were ignored.
    SetWindowPos(dialog.item(0), nullptr, before.left(), before.top(), before.width(), before.height(), SWP_NOZORDER);
    label.FitToText();
    EXPECT_EQ(GeometryOf(dialog.item(0)), before);
}

TEST(LinkLabel, SubclassingSetsNotifyTakesTheAddressAndKeepsTheDialogFont)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    HWND control = dialog.item(0);
    HFONT dialogFont = FontOf(control);
    LabelProbe& label = dialog.Bind(0);
    // A STATIC control without SS_NOTIFY lets the mouse through to its parent, so the label would
    // see neither moves nor clicks.
    EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(label.m_url.str(), kUrl);
    // The font changes only once the pointer has come and gone.
    EXPECT_EQ(FontOf(control), dialogFont);

    // Zeroed first, so that bytes GetObjectA might leave unwritten cannot upset the memcmp calls.
    LOGFONT dialogLog{}, plain{}, underlined{};
    GetObjectA(dialogFont, sizeof dialogLog, &dialogLog);
    GetObjectA(label.m_plainFont, sizeof plain, &plain);
    GetObjectA(label.m_underlinedFont, sizeof underlined, &underlined);
    EXPECT_EQ(std::memcmp(&dialogLog, &plain, sizeof plain), 0);
    EXPECT_EQ(underlined.lfUnderline, 1);
    // Clearing the one field meant to differ lets the whole structure be compared, which shows
    // that the underline is the only change from the dialog's font.
    underlined.lfUnderline = 0;
    EXPECT_EQ(std::memcmp(&dialogLog, &underlined, sizeof plain), 0);
}

TEST(LinkLabel, WithoutAFontTakesTheStockGuiFont)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    // Must come before Bind, since the label derives its plain and underlined fonts from the
    // control's font while binding.
    SendMessageA(dialog.item(0), WM_SETFONT, 0, FALSE);
    LabelProbe& label = dialog.Bind(0);
    LOGFONT stock{}, plain{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    GetObjectA(label.m_plainFont, sizeof plain, &plain);
    EXPECT_EQ(std::memcmp(&stock, &plain, sizeof plain), 0);
}

TEST(LinkLabel, FieldsStartAtTheirDefaults)
{
    LabelProbe label;
    // A COLORREF is laid out as 0x00BBGGRR, so this is a blue of 238 with no red or green, and the
    // hover colour 0x000000FF is pure red.
    EXPECT_EQ(label.m_linkColor, 0x00EE0000u);
    EXPECT_EQ(label.m_visitedColor, 0x008B1A55u);
    EXPECT_EQ(label.m_hoverColor, 0x000000FFu);
    EXPECT_FALSE(label.m_pointerInside);
    EXPECT_FALSE(label.m_visited);
    EXPECT_EQ(label.m_underlineMode, CLinkLabel::UnderlineOnHover);
    EXPECT_TRUE(label.m_fitToText);
    EXPECT_EQ(label.m_hoverTimerId, 100u);
    // The cursor is obtained on binding, and this label has no window yet.
    EXPECT_EQ(label.m_handCursor, nullptr);
}

TEST(LinkLabel, ColourAnswerIsTheNullBrushTransparentInTheStateColour)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    HWND control = dialog.item(0);
    ColourAnswer first = AskColour(control);
    // The null brush and transparent mode let the dialog's background show through behind the
    // text.
    EXPECT_EQ(first.brush, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(first.bkMode, TRANSPARENT);
    EXPECT_EQ(first.text, label.m_linkColor);

    MoveMouseTo(control, {2, 2});
    EXPECT_EQ(AskColour(control).text, label.m_hoverColor);
    // Visited is set while the pointer is inside, so its colour must stay hidden until the pointer
    // has gone.
    label.MarkVisited(TRUE);
    EXPECT_EQ(AskColour(control).text, label.m_hoverColor); // hover wins
    MovePointerAway();
    ASSERT_TRUE(WaitFor([&] { return !label.m_pointerInside; }));
    EXPECT_EQ(AskColour(control).text, label.m_visitedColor);
    label.MarkVisited(FALSE);
    EXPECT_EQ(AskColour(control).text, label.m_linkColor);
}

// Counts the font changes the label is sent.
struct FontChanges {
    // Only this window's WM_SETFONT counts; other windows pass through the same spy. The spy's
    // lambda holds this object's address, so the destructor removes it, and only one counter can
    // be active at a time.
    HWND watched;
    int count = 0;
    explicit FontChanges(HWND hwnd)
        : watched(hwnd)
    {
        win32layer::SetMessageSpy([this](HWND to, UINT msg, WPARAM, LPARAM) {
            if (to == watched && msg == WM_SETFONT)
                ++count;
        });
    }
    ~FontChanges() { win32layer::SetMessageSpy(nullptr); }
};

TEST(LinkLabel, HoverUnderlinesOnceAndTheTimerNoticesThePointerLeaving)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    HWND control = dialog.item(0);
    FontChanges changes(control);

    MoveMouseTo(control, {3, 3});
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(FontOf(control), static_cast<HFONT>(label.m_underlinedFont));
    EXPECT_EQ(AskColour(control).text, label.m_hoverColor);
    ASSERT_EQ(win32layer::WindowOf(control)->timers.size(), 1u);
    ASSERT_TRUE(win32layer::WindowOf(control)->timers.count(100));
    // Timers are keyed by the label's timer id, 100, and map to Qt's own id. Finding the same Qt
    // id later is the sign that moves inside left the running timer in place.
    int qtTimer = win32layer::WindowOf(control)->timers.at(100);

    // Moves inside, and timer ticks while the pointer stays, change nothing.
    MoveMouseTo(control, {5, 4});
    Pump(250);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(label.m_pointerInside);
    ASSERT_TRUE(win32layer::WindowOf(control)->timers.count(100));
    EXPECT_EQ(win32layer::WindowOf(control)->timers.at(100), qtTimer);

    MovePointerAway();
    ASSERT_TRUE(WaitFor([&] { return !label.m_pointerInside; }));
    // One change to the underlined font on entry and one back to the plain font on leaving.
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(FontOf(control), static_cast<HFONT>(label.m_plainFont));
    EXPECT_FALSE(IsUnderlined(control));
    EXPECT_EQ(AskColour(control).text, label.m_linkColor);
    // The timer runs only while the pointer is inside; the next entry starts it again.
    EXPECT_TRUE(win32layer::WindowOf(control)->timers.empty());
}

TEST(LinkLabel, TheRightAndBottomEdgesAreOutside)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    HWND control = dialog.item(0);
    QSize size = win32layer::WidgetOf(control)->size();
    MoveMouseTo(control, {0, 0});
    // The far edges are exclusive. In a control 100 by 20, the point (99, 19) is still inside and
    // (100, 0) is out. The timer's check of the screen pointer decides, so the pump gives it time
    // to run.
    QCursor::setPos(win32layer::WidgetOf(control)->mapToGlobal(QPoint(size.width() - 1, size.height() - 1)));
    Pump(250);
    EXPECT_TRUE(label.m_pointerInside);
    QCursor::setPos(win32layer::WidgetOf(control)->mapToGlobal(QPoint(size.width(), 0)));
    EXPECT_TRUE(WaitFor([&] { return !label.m_pointerInside; }));
}

// Holds the underline expected at three moments: straight after the mode is applied, while
// hovering, and after leaving.
struct ModeCase {
    const char* name;
    int mode;
    bool underlinedOnSwitch;
    bool underlinedWhileHovering;
    bool underlinedAfterLeaving;
};

// UnderlineOnHover is the default mode, and the hover test above covers it.
const ModeCase kModeCases[] = {
    {"Always", CLinkLabel::UnderlineAlways, true, true, true},
    {"Never", CLinkLabel::UnderlineNever, false, false, false},
};

class UnderlineModeCase : public testing::TestWithParam<ModeCase> {};

TEST_P(UnderlineModeCase, DecidesTheFontOnHoverAndLeave)
{
    const ModeCase& c = GetParam();
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    HWND control = dialog.item(0);
    label.ApplyUnderlineMode(c.mode);
    EXPECT_EQ(IsUnderlined(control), c.underlinedOnSwitch);
    {
        // Scoped so that the spy is gone before the pointer moves below, where font changes are
        // allowed.
        FontChanges changes(control);
        label.ApplyUnderlineMode(c.mode); // the same mode: nothing at all
        EXPECT_EQ(changes.count, 0);
    }
    MoveMouseTo(control, {2, 2});
    EXPECT_EQ(IsUnderlined(control), c.underlinedWhileHovering);
    MovePointerAway();
    ASSERT_TRUE(WaitFor([&] { return !label.m_pointerInside; }));
    EXPECT_EQ(IsUnderlined(control), c.underlinedAfterLeaving);
}

INSTANTIATE_TEST_SUITE_P(Modes, UnderlineModeCase, testing::ValuesIn(kModeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Both setters must keep their state on a label with no window to redraw or give a font to.
TEST(LinkLabel, ModeIsStoredWithoutAWindow)
{
    LabelProbe label;
    label.ApplyUnderlineMode(CLinkLabel::UnderlineNever);
    EXPECT_EQ(label.m_underlineMode, CLinkLabel::UnderlineNever);
    label.MarkVisited(TRUE);
    EXPECT_TRUE(label.m_visited);
}

TEST(LinkLabel, HandCursorFromTheHelpModule)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    HWND control = dialog.item(0);
    ASSERT_NE(label.m_handCursor, nullptr);
    MoveMouseTo(control, {2, 2});
    EXPECT_EQ(win32layer::WidgetOf(control)->cursor().shape(), Qt::PointingHandCursor);
    // TRUE tells the sender that the cursor has been set, which stops the default handling from
    // replacing it.
    EXPECT_EQ(
        SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        TRUE);
}

TEST(LinkLabel, WithoutTheHelpModuleTheCursorIsLeftAlone)
{
    // Optional, so that the module's absence can end in mid-test, right after binding.
    std::optional<AbsentModule> noHelp;
    noHelp.emplace("winhlp32.exe");
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    noHelp.reset();
    HWND control = dialog.item(0);
    // The module is available again here, yet the cursor stays null, because it is looked for only
    // on binding.
    EXPECT_EQ(label.m_handCursor, nullptr);
    // A shape the label would not choose itself, so any change it made would show.
    win32layer::WidgetOf(control)->setCursor(Qt::IBeamCursor);
    MoveMouseTo(control, {2, 2});
    EXPECT_EQ(
        SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        FALSE);
    EXPECT_EQ(win32layer::WidgetOf(control)->cursor().shape(), Qt::IBeamCursor);
}

TEST(LinkLabel, TooltipShowsTheAddressWhenThePointerRests)
{
    LabelDialog dialog({{SS_LEFT, kUrl}});
    LabelProbe& label = dialog.Bind(0);
    // The tip control holds one tool, the label itself.
    EXPECT_EQ(label.m_tooltip.SendMessage(TTM_GETTOOLCOUNT), 1);
    MoveMouseTo(dialog.item(0), {4, 4});
    EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text().toStdString(), kUrl);
    // A click puts the tip away.
    MSG press{dialog.item(0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4), 0, {0, 0}};
    // The press goes to the tip control alone, so the label gets no click and does not open its
    // link.
    label.m_tooltip.RelayEvent(&press);
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

} // namespace

// The translator's messages as sequences: windows record what reaches them (and what the
// framework's pre-translation sees), and each behaviour compares the record with a table
// of cases: the cursor asked for before a pointer move, input dropped while the window
// is disabled, the window manager's close, the window menu from the keyboard, the key
// state and pointer position a message is made with, and which event goes back to Qt.
#include "case_name.h"
#include "core/message_names.h"
#include "event_wait.h"
#include "message_log.h"
#include "qthost/host.h"
#include "qthost/message_hold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a procedure could ask while it handles a message: the keys and buttons held and
// the pointer position the message was made with.
struct Asked {
    UINT message;
    std::string keys;
    QPoint messagePos;
    bool operator==(const Asked&) const = default;
};

void PrintTo(const Asked& asked, std::ostream* out)
{
    *out << MessageName(asked.message) << " keys [" << asked.keys << "] at (" << asked.messagePos.x() << ", "
         << asked.messagePos.y() << ")";
}

std::string KeysHeld()
{
    std::string keys;
    for (auto [vk, name] : {std::pair<int, const char*>{VK_SHIFT, "Shift "},
                            {VK_CONTROL, "Ctrl "},
                            {VK_MENU, "Alt "},
                            {VK_LBUTTON, "Left "},
                            {VK_RBUTTON, "Right "}})
        if (GetKeyState(vk) < 0)
            keys += name;
    return keys;
}

QPoint MessagePos()
{
    DWORD pos = GetMessagePos();
    return {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

// The windows of a scenario, made from a small template of their own (a captioned popup
// with a window menu, and children in it), and the record of what they got and of what
// their procedures could ask while they handled it.
class AskingLog : public MessageLog {
public:
    AskingLog()
    {
        WhileHandling([this](UINT message) { asked.push_back({message, KeysHeld(), MessagePos()}); });
    }

    std::vector<Asked> asked; // by the procedures, one for each message they got
};

// Pointer events carry a screen position of their own, far from where the widgets are
// and from where the pointer is now: the messages must take it from the event.
constexpr QPoint kScreenOffset(1000, 500);

void SendMouse(HWND hwnd, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, at + kScreenOffset, button, buttons, modifiers);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &event);
}

void SendKey(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &event);
}

WPARAM W(HWND hwnd) { return reinterpret_cast<WPARAM>(hwnd); }

// The key data the platform puts in lParam: a single press, and the flags.
LPARAM KeyDown(WORD flags = 0) { return MAKELPARAM(1, flags); }
LPARAM KeyUp(WORD flags = 0) { return MAKELPARAM(1, KF_REPEAT | KF_UP | flags); }

// ---- The cursor is asked for before the pointer's move is told ----

struct CursorCase {
    const char* name;
    bool overChild;
    Qt::MouseButtons buttons;
    bool parentSetsCursor; // the parent answers the child's WM_SETCURSOR itself
};

const CursorCase kCursorCases[] = {
    {"over the window", false, Qt::NoButton, false},
    {"with the left button held", false, Qt::LeftButton, false},
    {"over a child, which asks its parent", true, Qt::NoButton, false},
    {"over a child whose parent sets the cursor", true, Qt::NoButton, true},
};

class CursorBeforeMove : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorBeforeMove, SetCursorWithTheHitTestAndTheMoveThenTheMove)
{
    const CursorCase& c = GetParam();
    AskingLog log;
    HWND top = log.CreateTop("top");
    HWND child = log.CreateChild("child", top);
    if (c.parentSetsCursor)
        log.Take(top, WM_SETCURSOR);
    HWND under = c.overChild ? child : top;
    // The window handles its moves itself: the table is about the cursor's turn.
    log.Take(under, WM_MOUSEMOVE);
    std::string name = c.overChild ? "child" : "top";
    WPARAM keys = (c.buttons & Qt::LeftButton) ? WPARAM{MK_LBUTTON} : 0;

    SendMouse(under, QEvent::MouseMove, QPoint(7, 9), Qt::NoButton, c.buttons);

    const LPARAM hitTest = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    std::vector<Seen> expected = {{name, WM_SETCURSOR, W(under), hitTest}};
    // A child's default processing lets its parent set the cursor first.
    if (c.overChild)
        expected.push_back({"top", WM_SETCURSOR, W(child), hitTest});
    expected.push_back({name, WM_MOUSEMOVE, keys, MAKELPARAM(7, 9), Stage::PreTranslation});
    expected.push_back({name, WM_MOUSEMOVE, keys, MAKELPARAM(7, 9)});
    EXPECT_EQ(log.seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, CursorBeforeMove, testing::ValuesIn(kCursorCases), CaseName<CursorCase>);

// ---- Input is dropped while the top-level window is disabled ----

struct InputCase {
    const char* name;
    std::function<void(HWND)> send;
    std::function<std::vector<Seen>(HWND, const std::string&)> made; // what the window gets
};

// Input messages go to the pre-translation first, then to the window.
std::vector<Seen> Queued(const std::string& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return {{window, message, wParam, lParam, Stage::PreTranslation}, {window, message, wParam, lParam}};
}

const InputCase kInputCases[] = {
    {"left press",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
     },
     [](HWND, const std::string& name) { return Queued(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)); }},
    {"left release",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
     },
     [](HWND, const std::string& name) { return Queued(name, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)); }},
    {"right press",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
     },
     [](HWND, const std::string& name) { return Queued(name, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6)); }},
    {"right release",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::RightButton, Qt::NoButton);
     },
     [](HWND, const std::string& name) { return Queued(name, WM_RBUTTONUP, 0, MAKELPARAM(5, 6)); }},
    {"move",
     [](HWND w) {
         SendMouse(w, QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton);
     },
     [](HWND w, const std::string& name) {
         std::vector<Seen> made = {{name, WM_SETCURSOR, W(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)}};
         if (GetParent(w))
             made.push_back({"top", WM_SETCURSOR, W(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)});
         for (const Seen& seen : Queued(name, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6)))
             made.push_back(seen);
         return made;
     }},
    {"Return pressed", [](HWND w) { SendKey(w, QEvent::KeyPress, Qt::Key_Return); },
     [](HWND, const std::string& name) { return Queued(name, WM_KEYDOWN, VK_RETURN, KeyDown()); }},
    {"Escape released", [](HWND w) { SendKey(w, QEvent::KeyRelease, Qt::Key_Escape); },
     [](HWND, const std::string& name) { return Queued(name, WM_KEYUP, VK_ESCAPE, KeyUp()); }},
};

struct DisabledCase {
    InputCase input;
    bool onChild;
};

std::vector<DisabledCase> DisabledCases()
{
    std::vector<DisabledCase> cases;
    for (const InputCase& input : kInputCases)
        for (bool onChild : {false, true})
            cases.push_back({input, onChild});
    return cases;
}

class DisabledWindow : public testing::TestWithParam<DisabledCase> {};

TEST_P(DisabledWindow, DropsInputUntilEnabledAgain)
{
    const DisabledCase& c = GetParam();
    AskingLog log;
    HWND top = log.CreateTop("top");
    HWND child = log.CreateChild("child", top);
    HWND target = c.onChild ? child : top;
    std::string name = c.onChild ? "child" : "top";
    // The window handles its input itself (the cursor aside), so that what it got ends
    // with it.
    for (const Seen& seen : c.input.made(target, name))
        if (seen.window == name && seen.message != WM_SETCURSOR)
            log.Take(target, seen.message);

    EnableWindow(top, FALSE);
    c.input.send(target);
    EXPECT_EQ(log.seen, std::vector<Seen>{}) << "input reached a window while its top-level window was disabled";

    EnableWindow(top, TRUE);
    c.input.send(target);
    EXPECT_EQ(log.seen, c.input.made(target, name));
}

INSTANTIATE_TEST_SUITE_P(Input, DisabledWindow, testing::ValuesIn(DisabledCases()), [](const auto& info) {
    return TestNameOf(std::string(info.param.input.name) + (info.param.onChild ? " on a child" : " on the window"));
});

// ---- The window manager's close is the program's SC_CLOSE ----

struct CloseCase {
    const char* name;
    UINT taken; // the message the program handles without default processing, or none
    bool disabled;
    std::vector<UINT> made;
    bool goes;
};

const CloseCase kCloseCases[] = {
    {"default processing closes", 0, false, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}, true},
    {"the program keeps SC_CLOSE", WM_SYSCOMMAND, false, {WM_SYSCOMMAND}, false},
    {"the program keeps WM_CLOSE", WM_CLOSE, false, {WM_SYSCOMMAND, WM_CLOSE}, false},
    {"a disabled window hears nothing", 0, true, {}, false},
};

class WindowManagerClose : public testing::TestWithParam<CloseCase> {};

TEST_P(WindowManagerClose, BecomesSysCommandCloseAndItsDefaultProcessing)
{
    const CloseCase& c = GetParam();
    AskingLog log;
    HWND top = log.CreateTop("top");
    if (c.taken)
        log.Take(top, c.taken);
    EnableWindow(top, c.disabled ? FALSE : TRUE);

    QCloseEvent close;
    QApplication::sendEvent(win32layer::WidgetOf(top), &close);

    // Qt never closes the widget itself: the program decided.
    EXPECT_FALSE(close.isAccepted());
    std::vector<Seen> expected;
    for (UINT message : c.made)
        expected.push_back({"top", message, message == WM_SYSCOMMAND ? WPARAM{SC_CLOSE} : 0, 0});
    EXPECT_EQ(log.seen, expected);
    EXPECT_EQ(IsWindow(top), c.goes ? FALSE : TRUE);
}

INSTANTIATE_TEST_SUITE_P(Closes, WindowManagerClose, testing::ValuesIn(kCloseCases), CaseName<CloseCase>);

// ---- The window menu from the keyboard ----

struct MenuKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool onChild;
    // What the window with the focus gets, then what reaches the top-level window,
    // before the menu's own messages.
    std::function<std::vector<Seen>(HWND top, HWND child)> made;
    bool menuComes;
};

LPARAM FromKeyboard() { return MAKELPARAM(0xFFFF, 0xFFFF); }

const MenuKeyCase kMenuKeyCases[] = {
    {"Alt+Space", Qt::Key_Space, Qt::AltModifier, false,
     [](HWND, HWND) {
         std::vector<Seen> made = Queued("top", WM_SYSKEYDOWN, VK_SPACE, KeyDown(KF_ALTDOWN));
         made.push_back({"top", WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE});
         return made;
     },
     true},
    {"Alt+Space in a child", Qt::Key_Space, Qt::AltModifier, true,
     [](HWND, HWND) {
         std::vector<Seen> made = Queued("child", WM_SYSKEYDOWN, VK_SPACE, KeyDown(KF_ALTDOWN));
         made.push_back({"top", WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE});
         return made;
     },
     true},
    {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false,
     [](HWND top, HWND) {
         std::vector<Seen> made = Queued("top", WM_SYSKEYDOWN, VK_F10, KeyDown());
         made.push_back({"top", WM_CONTEXTMENU, W(top), FromKeyboard()});
         return made;
     },
     true},
    {"Shift+F10 in a child", Qt::Key_F10, Qt::ShiftModifier, true,
     [](HWND, HWND child) {
         std::vector<Seen> made = Queued("child", WM_SYSKEYDOWN, VK_F10, KeyDown());
         made.push_back({"child", WM_CONTEXTMENU, W(child), FromKeyboard()});
         made.push_back({"top", WM_CONTEXTMENU, W(child), FromKeyboard()});
         return made;
     },
     true},
    {"F10 alone", Qt::Key_F10, Qt::NoModifier, false,
     [](HWND, HWND) { return Queued("top", WM_SYSKEYDOWN, VK_F10, KeyDown()); }, false},
    {"Alt+F10", Qt::Key_F10, Qt::AltModifier, false,
     [](HWND, HWND) { return Queued("top", WM_SYSKEYDOWN, VK_F10, KeyDown(KF_ALTDOWN)); }, false},
};

class WindowMenuKey : public testing::TestWithParam<MenuKeyCase> {};

TEST_P(WindowMenuKey, OpensTheWindowMenuThroughTheSystemKeys)
{
    const MenuKeyCase& c = GetParam();
    AskingLog log;
    HWND top = log.CreateTop("top");
    HWND child = log.CreateChild("child", top);
    ShowWindow(top, SW_SHOW);
    log.seen.clear();

    QStringList entries;
    WhenUp<QMenu*> up([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                      [&](QMenu* menu) {
                          for (QAction* action : menu->actions())
                              entries << action->text();
                          menu->close();
                      });
    SendKey(c.onChild ? child : top, QEvent::KeyPress, c.key, c.modifiers);

    std::vector<Seen> expected = c.made(top, child);
    if (c.menuComes) {
        HMENU menu = GetSystemMenu(top, FALSE);
        expected.push_back({"top", WM_ENTERMENULOOP, FALSE, 0});
        expected.push_back({"top", WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE)});
        expected.push_back({"top", WM_EXITMENULOOP, FALSE, 0});
    }
    EXPECT_EQ(log.seen, expected);
    EXPECT_EQ(up.ran(), c.menuComes);
    if (c.menuComes) {
        // The whole standard menu: five commands, a separator and Close.
        EXPECT_EQ(entries.size(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowMenuKey, testing::ValuesIn(kMenuKeyCases), CaseName<MenuKeyCase>);

// ---- The key state and the pointer position a message is made with ----

// Where the pointer is now, as the display would answer: no message may report it.
constexpr QPoint kPointerNow(3, 4);
// Where the last pointer event before each case left the pointer.
constexpr QPoint kLastPointerEvent = QPoint(30, 40) + kScreenOffset;

struct StateCase {
    const char* name;
    std::function<void(HWND)> send;
    Seen made; // the procedure's message
    Asked asked;
};

const StateCase kStateCases[] = {
    {"a move with Shift",
     [](HWND w) {
         SendMouse(w, QEvent::MouseMove, {11, 12}, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
     },
     {"top", WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(11, 12)},
     {WM_MOUSEMOVE, "Shift ", QPoint(11, 12) + kScreenOffset}},
    {"a left press with Ctrl",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonPress, {13, 14}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
     },
     {"top", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(13, 14)},
     {WM_LBUTTONDOWN, "Ctrl Left ", QPoint(13, 14) + kScreenOffset}},
    {"a left release",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonRelease, {13, 14}, Qt::LeftButton, Qt::NoButton);
     },
     {"top", WM_LBUTTONUP, 0, MAKELPARAM(13, 14)},
     {WM_LBUTTONUP, "", QPoint(13, 14) + kScreenOffset}},
    {"a right press with the left held",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonPress, {15, 16}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
     },
     {"top", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(15, 16)},
     {WM_RBUTTONDOWN, "Left Right ", QPoint(15, 16) + kScreenOffset}},
    {"Return with Shift and Ctrl",
     [](HWND w) { SendKey(w, QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier); },
     {"top", WM_KEYDOWN, VK_RETURN, KeyDown()},
     {WM_KEYDOWN, "Shift Ctrl ", kLastPointerEvent}},
    {"Return repeating",
     [](HWND w) { SendKey(w, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true); },
     {"top", WM_KEYDOWN, VK_RETURN, KeyDown(KF_REPEAT)},
     {WM_KEYDOWN, "", kLastPointerEvent}},
    {"Escape released",
     [](HWND w) { SendKey(w, QEvent::KeyRelease, Qt::Key_Escape); },
     {"top", WM_KEYUP, VK_ESCAPE, KeyUp()},
     {WM_KEYUP, "", kLastPointerEvent}},
    {"Alt+Return",
     [](HWND w) { SendKey(w, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier); },
     {"top", WM_SYSKEYDOWN, VK_RETURN, KeyDown(KF_ALTDOWN)},
     {WM_SYSKEYDOWN, "Alt ", kLastPointerEvent}},
    {"Return with the left button held",
     [](HWND w) {
         SendMouse(w, QEvent::MouseButtonPress, {17, 18}, Qt::LeftButton, Qt::LeftButton);
         SendKey(w, QEvent::KeyPress, Qt::Key_Return);
     },
     {"top", WM_KEYDOWN, VK_RETURN, KeyDown()},
     {WM_KEYDOWN, "Left ", QPoint(17, 18) + kScreenOffset}},
    {"a context menu by the mouse",
     [](HWND w) {
         QContextMenuEvent menu(QContextMenuEvent::Mouse, {19, 20}, QPoint(19, 20) + kScreenOffset, Qt::ShiftModifier);
         QApplication::sendEvent(win32layer::WidgetOf(w), &menu);
     },
     {"top", WM_CONTEXTMENU, 0, MAKELPARAM(19 + 1000, 20 + 500)},
     {WM_CONTEXTMENU, "Shift ", QPoint(19, 20) + kScreenOffset}},
    {"a context menu from the keyboard",
     [](HWND w) {
         QContextMenuEvent menu(QContextMenuEvent::Keyboard, {19, 20}, QPoint(19, 20) + kScreenOffset);
         QApplication::sendEvent(win32layer::WidgetOf(w), &menu);
     },
     {"top", WM_CONTEXTMENU, 0, FromKeyboard()},
     {WM_CONTEXTMENU, "", kLastPointerEvent}},
};

class MessageInputState : public testing::TestWithParam<StateCase> {};

TEST_P(MessageInputState, KeysFromTheEventThroughGetKeyStateAndThePointerFromTheEvent)
{
    const StateCase& c = GetParam();
    AskingLog log;
    HWND top = log.CreateTop("top");
    log.Take(top, WM_CONTEXTMENU); // no menu: the message is what is looked at
    QCursor::setPos(kPointerNow);
    ASSERT_EQ(QCursor::pos(), kPointerNow);
    SendMouse(top, QEvent::MouseMove, kLastPointerEvent - kScreenOffset, Qt::NoButton, Qt::NoButton);
    log.seen.clear();
    log.asked.clear();

    c.send(top);

    Seen made = c.made;
    if (made.message == WM_CONTEXTMENU)
        made.wParam = W(top);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.back(), made);
    ASSERT_FALSE(log.asked.empty());
    EXPECT_EQ(log.asked.back(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageInputState, testing::ValuesIn(kStateCases), CaseName<StateCase>);

// A key that waited while a call held the messages is made with its own state when it
// is taken, not with what the keyboard and the pointer are by then.
TEST(MessageInputState, AHeldKeyIsMadeWithTheStateItCameWith)
{
    AskingLog log;
    HWND top = log.CreateTop("top");
    QCursor::setPos(kPointerNow);
    SendMouse(top, QEvent::MouseMove, kLastPointerEvent - kScreenOffset, Qt::NoButton, Qt::NoButton);
    log.asked.clear();

    bool sent = false;
    win32layer::WaitWithMessagesHeld(
        [&] {
            if (!sent) {
                SendKey(top, QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
                sent = true;
            }
            return true;
        },
        std::chrono::steady_clock::now() + std::chrono::seconds(10));
    EXPECT_TRUE(log.asked.empty()) << "the key was taken while the call waited";
    // By the time it is taken, the pointer is elsewhere and the last input held nothing.
    QCursor::setPos(QPoint(600, 700));
    win32layer::SetCurrentKeyState(0, false);

    ASSERT_TRUE(WaitFor([&] { return !log.asked.empty(); }));
    EXPECT_EQ(log.asked, (std::vector<Asked>{{WM_KEYDOWN, "Shift ", kLastPointerEvent}}));
    // Once handled, GetKeyState keeps the last input message's state.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

// A wait that lasts shows the busy pointer; the window manager's close ends it at once,
// and the close is taken afterwards, before any message box: none is shown until then.
TEST(MessageHold, ACloseEndsTheWaitAndGoesBeforeAnyMessageBox)
{
    AskingLog log;
    HWND top = log.CreateTop("top");
    std::optional<Qt::CursorShape> pointerWhileWaiting;
    QTimer::singleShot(400, [&] {
        if (const QCursor* cursor = QApplication::overrideCursor())
            pointerWhileWaiting = cursor->shape();
        QCloseEvent close;
        QApplication::sendEvent(win32layer::WidgetOf(top), &close);
    });
    const bool done = win32layer::WaitWithMessagesHeld([] { return false; },
                                                       std::chrono::steady_clock::now() + std::chrono::seconds(60));
    EXPECT_FALSE(done);
    EXPECT_EQ(pointerWhileWaiting, Qt::BusyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer outlived the wait";
    EXPECT_TRUE(win32layer::CloseWaiting());
    EXPECT_TRUE(log.seen.empty()) << "the close was taken while the call waited";
    EXPECT_EQ(MessageBoxA(top, "not shown", "caption", MB_OK), IDOK);

    ASSERT_TRUE(WaitFor([&] { return !log.seen.empty(); }));
    EXPECT_EQ(log.seen.front(), (Seen{"top", WM_SYSCOMMAND, SC_CLOSE, 0}));
    EXPECT_FALSE(win32layer::CloseWaiting());
}

// Only the default processing of the message an event made gives the event back to Qt:
// one the handler sends meanwhile (here a key's release, to the same window) is no part
// of it. Qt's press handler runs exactly when the button's message reaches
// DefWindowProcA.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

struct DeferCase {
    const char* name;
    bool sendsAnotherMessage;
    bool defaultProcessesThePress;
    int pressesQtSees;
};

const DeferCase kDeferCases[] = {
    {"taken", false, false, 0},
    {"defaulted", false, true, 1},
    {"taken_another_defaulted", true, false, 0},
    {"defaulted_after_another", true, true, 1},
};

const DeferCase* g_deferCase = nullptr;

LRESULT PressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN) {
        if (g_deferCase->sendsAnotherMessage)
            SendMessageA(hwnd, WM_KEYUP, VK_SPACE, 0);
        if (!g_deferCase->defaultProcessesThePress)
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DeferredEvent : public testing::TestWithParam<DeferCase> {};

TEST_P(DeferredEvent, GoesBackToQtOnlyFromItsOwnMessagesDefaultProcessing)
{
    g_deferCase = &GetParam();
    auto* widget = new PressCounter;
    HWND hwnd = win32layer::CreateHostWindow(widget, "Recorder", &PressProc, nullptr, 0, WS_POPUP, 0);
    SendMouse(hwnd, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(widget->presses, GetParam().pressesQtSees);
    DestroyWindow(hwnd);
    g_deferCase = nullptr;
}
INSTANTIATE_TEST_SUITE_P(Presses, DeferredEvent, testing::ValuesIn(kDeferCases), CaseName<DeferCase>);

} // namespace

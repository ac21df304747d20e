// The message core on its own, with a host of the test's that writes down what it is
// asked: this program links the core and nothing of Qt (core.LinksNoQt checks it). It
// shows the core's side of the border: the state is the core's, and the host is asked
// only to show, move, time and retitle, in the order the calls make.
#include "core/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string>* g_asked = nullptr;

void Ask(const std::string& what)
{
    if (g_asked)
        g_asked->push_back(what);
}

class RecordingHost final : public win32layer::HostWindow {
public:
    explicit RecordingHost(std::string name)
        : m_name(std::move(name))
    {
    }
    ~RecordingHost() override { Ask(m_name + " gone"); }

    void Attach(HWND) override { Ask(m_name + " attached"); }
    bool IsVisible() const override { return m_visible; }
    bool IsMinimized() const override { return false; }
    void Show(int cmdShow) override
    {
        m_visible = cmdShow != SW_HIDE;
        Ask(m_name + (m_visible ? " shown" : " hidden"));
    }
    void SetEnabled(bool enabled) override { Ask(m_name + (enabled ? " enabled" : " disabled")); }
    void Focus() override {}
    void SetTopmost(bool topmost) override { Ask(m_name + (topmost ? " on top" : " not on top")); }
    void Move(POINT to) override { Ask(m_name + " moved to " + std::to_string(to.x) + "," + std::to_string(to.y)); }
    void Resize(SIZE size) override
    {
        m_size = size;
        Ask(m_name + " sized " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
    void SizeClientArea(SIZE size, bool) override { Resize(size); }
    RECT WindowRect() const override { return {0, 0, m_size.cx, m_size.cy}; }
    SIZE ClientSize() const override { return m_size; }
    POINT ToScreen(POINT client) const override { return client; }
    POINT FromScreen(POINT screen) const override { return screen; }
    void Invalidate(const RECT*) override {}
    int StartTimer(UINT elapse) override
    {
        Ask(m_name + " timer every " + std::to_string(elapse));
        return ++m_timers;
    }
    void StopTimer(int hostId) override { Ask(m_name + " timer " + std::to_string(hostId) + " stopped"); }
    void TitleChanged(const std::string& text) override { Ask(m_name + " titled " + text); }
    void FontChanged(HFONT, bool) override {}
    void IconsChanged(const HICON (&)[2]) override {}
    void QuitModalLoop() override { Ask(m_name + " modal loop quit"); }

private:
    std::string m_name;
    bool m_visible = false;
    SIZE m_size{};
    int m_timers = 0;
};

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY || msg == WM_NCDESTROY)
        Ask(std::to_string(GetDlgCtrlID(hwnd)) + (msg == WM_DESTROY ? " WM_DESTROY" : " WM_NCDESTROY"));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Make(const std::string& name, HWND parent, int id, DWORD style)
{
    return win32layer::CreateWindowObject(std::make_unique<RecordingHost>(name), "Recorder", &RecordingProc, parent, id,
                                          style, 0);
}

class CoreAlone : public ::testing::Test {
protected:
    void SetUp() override { g_asked = &asked; }
    void TearDown() override { g_asked = nullptr; }
    std::vector<std::string> asked;
};

TEST_F(CoreAlone, TheStateIsTheCoresAndTheHostIsAskedOnlyToShowIt)
{
    HWND top = Make("top", nullptr, 1, WS_POPUP | WS_CAPTION);
    SetWindowTextA(top, "Vierro");
    SetWindowPos(top, HWND_TOPMOST, 10, 20, 300, 200, SWP_SHOWWINDOW);
    EnableWindow(top, FALSE);
    UINT_PTR timer = SetTimer(top, 7, 0, nullptr);

    char title[16] = {};
    EXPECT_EQ(GetWindowTextA(top, title, sizeof title), 6);
    EXPECT_STREQ(title, "Vierro");
    EXPECT_TRUE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(timer, 7u);
    RECT client{};
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(client.right, 300);

    // A disabled top-level window keeps its look: the host is not told.
    const std::vector<std::string> expected{"top attached",       "top titled Vierro", "top on top",
                                            "top moved to 10,20", "top sized 300x200", "top shown",
                                            "top timer every 1"};
    EXPECT_EQ(asked, expected);
    DestroyWindow(top);
}

// The program's main window, after which the process ends: its tree goes as any does,
// hidden first, but the host halves are not taken apart. Another window is freed whole.
TEST_F(CoreAlone, AWindowLeftToTheProcessEndGoesButKeepsItsHostHalves)
{
    HWND top = Make("top", nullptr, 1, WS_POPUP);
    HWND child = Make("child", top, 2, WS_CHILD);
    HWND other = Make("other", nullptr, 3, WS_POPUP);
    win32layer::LeaveHostToProcessEnd(top);
    asked.clear();

    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    const std::vector<std::string> kept{"top hidden", "1 WM_DESTROY", "2 WM_DESTROY", "2 WM_NCDESTROY",
                                        "1 WM_NCDESTROY"};
    EXPECT_EQ(asked, kept);

    asked.clear();
    EXPECT_TRUE(DestroyWindow(other));
    const std::vector<std::string> freed{"other hidden", "3 WM_DESTROY", "3 WM_NCDESTROY", "other gone"};
    EXPECT_EQ(asked, freed);
}

// What another part of the layer keeps with a window: it writes down when it is told of
// the window's WM_DESTROY and when it goes.
class RecordingSlot final : public win32layer::WindowSlot {
public:
    explicit RecordingSlot(std::string name)
        : m_name(std::move(name))
    {
    }
    ~RecordingSlot() override { Ask(m_name + " gone"); }
    void WindowDestroying() override { Ask(m_name + " told"); }

private:
    std::string m_name;
};

// As Windows does it: the windows it owns go first; then WM_DESTROY to the window and to
// every window under it, a parent before its children, all before any is freed; then
// each child is freed before its parent, WM_NCDESTROY last, the host half with it.
TEST_F(CoreAlone, DestroyingATreeTellsEveryWindowBeforeFreeingAnyChildrenFirst)
{
    HWND owner = Make("owner", nullptr, 1, WS_POPUP);
    HWND child = Make("child", owner, 2, WS_CHILD);
    HWND owned = Make("owned", owner, 3, WS_POPUP);
    HWND grandchild = Make("grandchild", child, 4, WS_CHILD);
    HWND sibling = Make("sibling", owner, 5, WS_CHILD);
    win32layer::WindowOf(child)->controlSite = std::make_unique<RecordingSlot>("child's site");
    SetTimer(owner, 1, 100, nullptr);
    asked.clear();

    ASSERT_TRUE(DestroyWindow(owner));

    const std::vector<std::string> expected{
        "owned hidden",   "3 WM_DESTROY",    "3 WM_NCDESTROY",        "owned gone",     "owner hidden",
        "1 WM_DESTROY",   "2 WM_DESTROY",    "child's site told",     "4 WM_DESTROY",   "5 WM_DESTROY",
        "4 WM_NCDESTROY", "grandchild gone", "2 WM_NCDESTROY",        "child gone",     "child's site gone",
        "5 WM_NCDESTROY", "sibling gone",    "owner timer 1 stopped", "1 WM_NCDESTROY", "owner gone"};
    EXPECT_EQ(asked, expected);
    for (HWND hwnd : {owner, child, owned, grandchild, sibling})
        EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(owner)) << "a destroyed window's handle finds nothing";
}

// A window that asks for its own tree's destruction while the tree hears WM_DESTROY (a
// child destroying its parent) is told it is under way; nothing hears anything twice.
TEST_F(CoreAlone, DestroyingAWindowWhoseTreeIsBeingDestroyedIsAlreadyUnderWay)
{
    static HWND s_owner;
    s_owner = win32layer::CreateWindowObject(std::make_unique<RecordingHost>("owner"), "Recorder", &RecordingProc,
                                             nullptr, 1, WS_POPUP, 0);
    const WNDPROC destroysItsParent = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_DESTROY)
            Ask(std::string("asked again: ") + (DestroyWindow(s_owner) ? "TRUE" : "FALSE"));
        return RecordingProc(hwnd, msg, wParam, lParam);
    };
    win32layer::CreateWindowObject(std::make_unique<RecordingHost>("child"), "Recorder", destroysItsParent, s_owner, 2,
                                   WS_CHILD, 0);
    asked.clear();

    ASSERT_TRUE(DestroyWindow(s_owner));

    const std::vector<std::string> expected{"owner hidden",   "1 WM_DESTROY", "asked again: TRUE", "2 WM_DESTROY",
                                            "2 WM_NCDESTROY", "child gone",   "1 WM_NCDESTROY",    "owner gone"};
    EXPECT_EQ(asked, expected);
    EXPECT_FALSE(IsWindow(s_owner));
}

TEST_F(CoreAlone, EndDialogQuitsTheModalLoopAndKeepsTheResult)
{
    HWND dialog = win32layer::CreateWindowObject(std::make_unique<RecordingHost>("dialog"), "#32770",
                                                 &win32layer::DialogClassProc, nullptr, 0, WS_POPUP, 0);
    ASSERT_TRUE(EndDialog(dialog, IDCANCEL));
    EXPECT_TRUE(win32layer::WindowOf(dialog)->dialog.endDialogCalled);
    EXPECT_EQ(win32layer::WindowOf(dialog)->dialog.modalResult, IDCANCEL);
    EXPECT_EQ(asked.back(), "dialog modal loop quit");
    DestroyWindow(dialog);
}

} // namespace

// The calls a handler makes one after another share the moment of its message; one that
// waited long (for a load) has it moved up once, and then shares that.
TEST(MessageMoment, SharedWithinADeliveryAndMovedUpOnceAfterALongWait)
{
    using namespace std::chrono;
    const auto before = steady_clock::now();
    EXPECT_GE(win32layer::CurrentMessageMoment(), before) << "outside a delivery it is now";
    const win32layer::ScopedDelivery delivery;
    const auto first = win32layer::CurrentMessageMoment();
    std::this_thread::sleep_for(milliseconds(1));
    EXPECT_EQ(win32layer::CurrentMessageMoment(), first);
    {
        const win32layer::ScopedDelivery inner;
        EXPECT_GT(win32layer::CurrentMessageMoment(), first) << "a message sent meanwhile has its own";
    }
    EXPECT_EQ(win32layer::CurrentMessageMoment(), first);
    std::this_thread::sleep_for(milliseconds(250));
    const auto afterWait = win32layer::CurrentMessageMoment();
    EXPECT_GE(afterWait, first + milliseconds(250));
    EXPECT_EQ(win32layer::CurrentMessageMoment(), afterWait);
}

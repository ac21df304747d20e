// Handles of every kind the layer hands out: once its object is gone, a handle finds
// nothing, even when a new object of its kind has taken its slot in the table, and a
// call on it (freeing it again, say) leaves the new object alone. A handle of one kind
// finds nothing where another kind is asked for.
#include "core/drop.h"
#include "core/icon.h"
#include "qthost/host.h"
#include "win32/shellapi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct HandleCase {
    const char* name;
    std::function<void*()> make;
    // Asks for the object through the handle, making no handle meanwhile.
    std::function<bool(void*)> finds;
    std::function<void(void*)> free;
};

HWND MakeWindow(DWORD style = WS_POPUP)
{
    return win32layer::CreateHostWindow(new QWidget, "#32770", win32layer::DialogClassProc, nullptr, 0, style, 0);
}

// A window that lives as long as the program, for the device contexts it hands out.
HWND HostWindow()
{
    static HWND window = MakeWindow();
    return window;
}

HFONT MakeFont()
{
    LOGFONTA logFont{};
    logFont.lfHeight = -12;
    return CreateFontIndirectA(&logFont);
}

HICON MakeIcon() { return win32layer::AdoptIcon({win32layer::IconImage{16, 16, std::vector<std::uint32_t>(16 * 16)}}); }

const HandleCase kHandleCases[] = {
    {"window", [] { return static_cast<void*>(MakeWindow()); },
     [](void* h) { return IsWindow(static_cast<HWND>(h)) == TRUE; },
     [](void* h) { DestroyWindow(static_cast<HWND>(h)); }},
    {"drop", [] { return static_cast<void*>(win32layer::CreateDropHandle({"/clips/a.mp4"})); },
     [](void* h) { return DragQueryFileA(static_cast<HDROP>(h), 0xFFFFFFFF, nullptr, 0) == 1; },
     [](void* h) { DragFinish(static_cast<HDROP>(h)); }},
    {"device_context", [] { return static_cast<void*>(GetDC(HostWindow())); },
     [](void* h) { return SetBkMode(static_cast<HDC>(h), TRANSPARENT) != 0; },
     [](void* h) { ReleaseDC(HostWindow(), static_cast<HDC>(h)); }},
    {"font", [] { return static_cast<void*>(MakeFont()); },
     [](void* h) { return GetObjectA(h, 0, nullptr) == static_cast<int>(sizeof(LOGFONTA)); },
     [](void* h) { DeleteObject(h); }},
    {"icon", [] { return static_cast<void*>(MakeIcon()); },
     [](void* h) { return win32layer::Lookup<win32layer::Icon>(h) != nullptr; },
     [](void* h) { DestroyIcon(static_cast<HICON>(h)); }},
};

std::uint32_t SlotOf(const void* handle) { return win32layer::HandleSlot(reinterpret_cast<UINT_PTR>(handle)); }

class StaleHandle : public testing::TestWithParam<HandleCase> {};

TEST_P(StaleHandle, FindsNothingOnceItsObjectIsGoneAndLeavesTheObjectInItsSlotAlone)
{
    const HandleCase& kind = GetParam();
    HostWindow();
    void* old = kind.make();
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(kind.finds(old));
    kind.free(old);
    EXPECT_FALSE(kind.finds(old));

    // Objects are made until one takes the old one's slot.
    std::vector<void*> made;
    void* taker = nullptr;
    for (int i = 0; i < 1000 && !taker; ++i) {
        made.push_back(kind.make());
        if (SlotOf(made.back()) == SlotOf(old))
            taker = made.back();
    }
    ASSERT_NE(taker, nullptr) << "no new object took the old one's slot";
    EXPECT_NE(taker, old);
    EXPECT_FALSE(kind.finds(old));
    EXPECT_TRUE(kind.finds(taker));
    // Freeing the old handle again frees nothing.
    kind.free(old);
    EXPECT_TRUE(kind.finds(taker));
    for (void* h : made)
        kind.free(h);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StaleHandle, testing::ValuesIn(kHandleCases),
                         [](const auto& info) { return info.param.name; });

// A window's menu is freed by reverting it (the program destroys no menu of its own).
TEST(Handles, ARevertedWindowMenuFindsNothingOnceANewMenuHasTakenItsSlot)
{
    HWND window = MakeWindow(WS_POPUP | WS_SYSMENU);
    // An entry's text, or nothing: what the program reads of a menu.
    const auto text = [](HMENU menu, UINT id) {
        char buffer[64] = "";
        return GetMenuStringA(menu, id, buffer, sizeof buffer, MF_BYCOMMAND) > 0 ? std::string(buffer) : "";
    };
    HMENU old = GetSystemMenu(window, FALSE);
    ASSERT_NE(text(old, SC_CLOSE), "");
    ASSERT_TRUE(AppendMenuA(old, MF_STRING, 0x10, "old"));
    ASSERT_EQ(text(old, 0x10), "old");
    GetSystemMenu(window, TRUE);
    HMENU standard = GetSystemMenu(window, FALSE);
    ASSERT_EQ(SlotOf(standard), SlotOf(old));
    EXPECT_NE(standard, old);
    EXPECT_EQ(text(old, SC_CLOSE), "");
    EXPECT_FALSE(AppendMenuA(old, MF_STRING, 0x20, "stale"));
    EXPECT_NE(text(standard, SC_CLOSE), "");
    EXPECT_EQ(text(standard, 0x10), "") << "the old menu's entry went with it";
    EXPECT_EQ(text(standard, 0x20), "");
    EXPECT_TRUE(DestroyWindow(window));
}

TEST(Handles, AHandleOfAnotherKindFindsNothing)
{
    HWND window = MakeWindow();
    HDROP drop = win32layer::CreateDropHandle({"/clips/a.mp4"});
    HFONT font = MakeFont();
    HICON icon = MakeIcon();

    EXPECT_EQ(GetObjectA(icon, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(icon)) << "an icon is not a GDI object to delete";
    EXPECT_FALSE(DeleteObject(window));
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(font)));
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(font), 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(drop)));
    EXPECT_EQ(GetMenuStringA(reinterpret_cast<HMENU>(window), SC_CLOSE, nullptr, 0, MF_BYCOMMAND), 0);

    // Each is still its own kind's.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    DragFinish(drop);
    EXPECT_TRUE(DestroyWindow(window));
}

} // namespace

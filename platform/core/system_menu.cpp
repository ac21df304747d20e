/*
 * Keeps a list of entries per window behind a menu handle and turns the user's pick from it into a
 * command message. GetSystemMenu builds the list on first request and stores its handle in the
 * window; AppendMenuA and GetMenuStringA reach the same list through that handle. TrackSystemMenu
 * lets the window's handlers adjust the list, copies it into popup entries for the host, and sends
 * back what was chosen.
 */
#include "core/system_menu.h"

#include "core/textbuffer.h"
#include "core/window.h"

#include <vector>

using namespace win32layer;

namespace {

struct MenuItem {
    UINT flags;
    UINT_PTR id;
    std::string text;
};

struct Menu {
    using Handle = HMENU;
    static constexpr HandleKind kKind = HandleKind::Menu;
    std::vector<MenuItem> items;
};

std::function<std::optional<PopupMenuLook>()>& LookSource()
{
    static std::function<std::optional<PopupMenuLook>()> source;
    return source;
}

// A window's menu goes with the window.
void FreeMenuOnDestroy()
{
    // The static's initializer runs once, so a single observer serves every window, however many
    // menus are made.
    static const bool observing = [] {
        AddDestroyObserver([](HWND hwnd) {
            if (Window* window = WindowOf(hwnd)) {
                RemoveHandle<Menu>(window->systemMenu);
                window->systemMenu = nullptr;
            }
        });
        return true;
    }();
    (void)observing;
}

HMENU StandardSystemMenu()
{
    auto menu = std::make_unique<Menu>();
    menu->items = {
        {MF_STRING, SC_RESTORE, "元のサイズに戻す(&R)"}, {MF_STRING, SC_MOVE, "移動(&M)"},
        {MF_STRING, SC_SIZE, "サイズ変更(&S)"},          {MF_STRING, SC_MINIMIZE, "最小化(&N)"},
        {MF_STRING, SC_MAXIMIZE, "最大化(&X)"},          {MF_SEPARATOR, 0, ""},
        {MF_STRING, SC_CLOSE, "閉じる(&C)\tAlt+F4"},
    };
    return AddHandle(std::move(menu));
}

// Which standard entries the window's style and state allow.
bool StandardEntryEnabled(HWND hwnd, UINT_PTR id)
{
    bool iconic = IsIconic(hwnd);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    switch (id) {
    case SC_RESTORE:
        return iconic;
    case SC_MOVE:
        return !iconic;
    case SC_SIZE:
        return (style & WS_THICKFRAME) && !iconic;
    case SC_MINIMIZE:
        return (style & WS_MINIMIZEBOX) && !iconic;
    case SC_MAXIMIZE:
        // Unlike Size and Minimize, this stays available while the window is minimized.
        return style & WS_MAXIMIZEBOX;
    default:
        return true;
    }
}

const MenuItem* FindItemById(HMENU handle, UINT_PTR id)
{
    const Menu* menu = Lookup<Menu>(handle);
    if (!menu)
        return nullptr;
    // Separators are skipped because they carry an id too (0 in the standard menu); of entries
    // sharing an id, the first wins.
    for (const MenuItem& item : menu->items)
        if (!(item.flags & MF_SEPARATOR) && item.id == id)
            return &item;
    return nullptr;
}

} // namespace

namespace win32layer {

void SetPopupMenuLookSource(std::function<std::optional<PopupMenuLook>()> source) { LookSource() = std::move(source); }

void TrackSystemMenu(HWND hwnd, POINT screenPoint)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    // Looked up only now: the handlers of the two messages above may have changed the menu, or
    // destroyed it or the window.
    const Menu* entries = Lookup<Menu>(menu);
    const Window* window = WindowOf(hwnd);
    if (!entries || !window || !window->host)
        return;
    std::vector<PopupMenuEntry> popup;
    for (const MenuItem& item : entries->items) {
        PopupMenuEntry& entry = popup.emplace_back();
        entry.separator = item.flags & MF_SEPARATOR;
        if (entry.separator)
            continue;
        entry.text = item.text;
        entry.id = item.id;
        // Both must agree: a minimized window with WS_THICKFRAME offers Restore but not Size, and
        // a grayed entry stays off whatever the style.
        entry.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED)) && StandardEntryEnabled(hwnd, item.id);
    }
    const std::optional<PopupMenuLook> look = LookSource() ? LookSource()() : std::nullopt;
    const std::optional<UINT_PTR> chosen = Driver().ShowPopupMenu(hwnd, popup, screenPoint, look);
    // The window may have gone while the popup was up.
    if (!IsLive(hwnd))
        return;
    SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
    // The casts keep the low 16 bits of each coordinate, so an x of -8 travels as 0xFFF8.
    if (chosen)
        SendMessageA(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(*chosen),
                     MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y)));
}

} // namespace win32layer

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    Window* window = WindowOf(hwnd);
    if (!window || !(window->style & WS_SYSMENU))
        return nullptr;
    // Appended entries go with the old list; the next call without revert builds a fresh standard
    // one.
    if (revert) {
        RemoveHandle<Menu>(window->systemMenu);
        window->systemMenu = nullptr;
        return nullptr;
    }
    if (!window->systemMenu) {
        FreeMenuOnDestroy();
        window->systemMenu = StandardSystemMenu();
    }
    return window->systemMenu;
}

BOOL AppendMenuA(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text)
{
    Menu* menu = Lookup<Menu>(handle);
    if (!menu)
        return FALSE;
    menu->items.push_back({flags, id, (text && !(flags & MF_SEPARATOR)) ? text : ""});
    return TRUE;
}

// Items are found by command id (MF_BYCOMMAND), the only way the program asks.
int GetMenuStringA(HMENU menu, UINT position, LPSTR buffer, int size, UINT)
{
    const MenuItem* item = FindItemById(menu, position);
    if (!item)
        return 0;
    // Without a usable buffer the answer is the full length in bytes. This also keeps size 0 from
    // CopyToBuffer, which subtracts one for the NUL: a 5-byte text in a 4-byte buffer gives 3.
    if (!buffer || size <= 0)
        return static_cast<int>(item->text.size());
    return static_cast<int>(CopyToBuffer(item->text, buffer, static_cast<size_t>(size)));
}

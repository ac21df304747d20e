// Stands in for keyboard accelerator tables: loaded from a module's resources, and the
// translation of a key message into the command the table gives it, as a message loop's
// pre-translation does. Plain C++.
#include "core/handle_table.h"
#include "core/module.h"
#include "core/window.h"

#include <map>

namespace {

struct AcceleratorTable {
    using Handle = HACCEL;
    static constexpr win32layer::HandleKind kKind = win32layer::HandleKind::Accelerators;
    const std::vector<ACCEL>* entries;
};

// The modifiers held as of the key message, as a table entry names them.
BYTE HeldModifiers()
{
    BYTE held = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        held |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        held |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0)
        held |= FALT;
    return held;
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return (entry.fVirt & FVIRTKEY) && entry.key == msg.wParam && (entry.fVirt & kModifiers) == HeldModifiers();
    case WM_CHAR:
        // A character is what the keys held made of it: Shift is in it already.
        return !(entry.fVirt & FVIRTKEY) && entry.key == msg.wParam;
    default:
        return false;
    }
}

} // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module || !IS_INTRESOURCE(name))
        return nullptr;
    const auto found = module->accelerators.find(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
    if (found == module->accelerators.end())
        return nullptr;
    // As a resource, one handle for each table, freed with the process.
    static std::map<const std::vector<ACCEL>*, HACCEL> loaded;
    HACCEL& handle = loaded[&found->second];
    if (!handle)
        handle = win32layer::AddHandle(std::make_unique<AcceleratorTable>(AcceleratorTable{&found->second}));
    return handle;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg)
{
    const AcceleratorTable* accelerators = win32layer::Lookup<AcceleratorTable>(table);
    if (!accelerators || !msg || !IsWindow(hwnd))
        return FALSE;
    for (const ACCEL& entry : *accelerators->entries)
        if (Matches(entry, *msg)) {
            // A disabled window (a modal box is up) takes no commands.
            if (!IsWindowEnabled(hwnd))
                return FALSE;
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return TRUE;
        }
    return FALSE;
}

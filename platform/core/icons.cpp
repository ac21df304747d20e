// Stands in for user32's icon calls: icons from a module's icon groups (decoded by
// icon_image.cpp) and their lifetimes: shared ones last as long as the program, others
// until DestroyIcon.
#include "core/icon.h"
#include "core/module.h"
#include "win32/winuser.h"

#include <map>
#include <memory>
#include <tuple>

HICON LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module || type != IMAGE_ICON || !IS_INTRESOURCE(name))
        return nullptr;
    auto it = module->iconGroups.find(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
    if (it == module->iconGroups.end())
        return nullptr;
    if (cx == 0)
        cx = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : 0;
    if (cy == 0)
        cy = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : 0;
    // Shared icons live as long as the program, as on the original platform.
    static std::map<std::tuple<const ResourceModule*, UINT_PTR, int, int>, HICON> shared;
    if (flags & LR_SHARED) {
        auto key = std::make_tuple(module, reinterpret_cast<UINT_PTR>(name), cx, cy);
        auto found = shared.find(key);
        if (found != shared.end())
            return found->second;
        win32layer::IconImage image = win32layer::DecodeIconGroup(it->second, cx, cy);
        if (image.IsNull())
            return nullptr;
        return shared[key] = win32layer::AddHandle(std::make_unique<win32layer::Icon>(
                   win32layer::Icon{std::move(image), win32layer::CursorShape::Image, /*shared=*/true}));
    }
    win32layer::IconImage image = win32layer::DecodeIconGroup(it->second, cx, cy);
    return image.IsNull() ? nullptr : win32layer::AdoptIcon(win32layer::Icon{std::move(image)});
}

// What the program has not destroyed when it ends goes with it, as the system frees a
// process's icons.
HICON win32layer::AdoptIcon(Icon icon) { return AddHandle(std::make_unique<Icon>(std::move(icon))); }

BOOL DestroyIcon(HICON icon)
{
    // Shared icons and unknown handles are left alone.
    const win32layer::Icon* found = win32layer::Lookup<win32layer::Icon>(icon);
    if (!found || found->shared)
        return FALSE;
    win32layer::RemoveHandle<win32layer::Icon>(icon);
    return TRUE;
}

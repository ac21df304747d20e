// Icons from a module's icon groups (decoded by the core), as QImages, and their
// lifetimes: shared ones last as long as the program, others until DestroyIcon.
#include "core/icon_image.h"
#include "qthost/host.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

QImage ToQImage(const win32layer::IconImage& icon)
{
    if (icon.IsNull())
        return {};
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        std::copy_n(icon.pixels.begin() + static_cast<std::ptrdiff_t>(y) * icon.width, icon.width,
                    reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

} // namespace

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
        QImage image = ToQImage(win32layer::DecodeIconGroup(it->second, cx, cy));
        if (image.isNull())
            return nullptr;
        return shared[key] = win32layer::AddHandle(std::make_unique<win32layer::Icon>(
                   win32layer::Icon{image, false, Qt::ArrowCursor, /*shared=*/true}));
    }
    QImage image = ToQImage(win32layer::DecodeIconGroup(it->second, cx, cy));
    return image.isNull() ? nullptr : win32layer::AdoptIcon(win32layer::Icon{image});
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

// The program's resources and the module handles that find them; icons decoded from
// the icon group's own images (8-bit palette bitmaps with a transparency mask).
#include "qthost/host.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>
#include <memory>

// Looks up the program's dialogs and icons by number in a registered ResourceModule, and turns
// icon groups into images behind handles. A single module object stands for the program, and a
// null instance leads to the same resources. RegisterProgramResources has to come first, as
// lookups find nothing until then. LoadImageA goes from the group's number to the entry of the
// asked size, decodes its bitmap and wraps it in a handle, which is either kept for sharing or
// left to DestroyIcon.
struct HINSTANCE__ {
    const ResourceModule* resources = nullptr;
};

namespace {

HINSTANCE__& ProgramModule()
{
    // Made on first use, so registration works even from another file's static initialiser.
    static HINSTANCE__ module;
    return module;
}

// Little-endian, with no bounds check: the caller makes sure that four bytes are there. The top
// byte is widened before its shift because 0x80 << 24 does not fit an int.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// One image of an icon group: BITMAPINFOHEADER (height doubled for the mask), the
// palette, the colour rows bottom-up, then the 1-bit mask rows (1 = transparent).
QImage DecodeIconImage(std::span<const std::uint8_t> image)
{
    // The header's first field is its own size. Anything else, a PNG image included, is refused
    // here, and the fixed offsets below are then within the data.
    if (image.size() < 40 || Read32(image, 0) != 40)
        return {};
    int width = static_cast<int>(Read32(image, 4));
    int height = static_cast<int>(Read32(image, 8)) / 2;
    int bitCount = Read16(image, 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || bitCount != 8)
        return {};
    std::uint32_t colours = Read32(image, 32);
    if (colours == 0 || colours > 256)
        colours = 256;
    size_t paletteAt = 40;
    size_t xorAt = paletteAt + colours * 4;
    // Rows are padded to four bytes. At a width of 48 a colour row takes 48 bytes, and a mask row
    // (48 + 31) / 32 = 2 words, 8 bytes, of which 6 carry pixels.
    size_t xorStride = ((static_cast<size_t>(width) * 8 + 31) / 32) * 4;
    size_t andAt = xorAt + xorStride * static_cast<size_t>(height);
    size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // This one check covers the reads in the loop. For 32 by 32 with 256 colours: palette to 1064,
    // colours to 2088, mask to 2216 bytes.
    if (andAt + andStride * static_cast<size_t>(height) > image.size())
        return {};
    QImage out(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        size_t row = static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t index = image[xorAt + row * xorStride + static_cast<size_t>(x)];
            // The leftmost pixel is the byte's highest bit: x = 10 is byte 1, bit 0x80 >> 2 =
            // 0x20.
            bool transparent = image[andAt + row * andStride + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8));
            // An index past a short palette takes its last colour; colour rows follow the palette
            // and would be read as colours otherwise.
            size_t entry = paletteAt + std::min<size_t>(index, colours - 1) * 4;
            // Palette entries are stored blue, green, red; qRgb makes the pixel opaque, and 0 is
            // fully transparent.
            out.setPixel(x, y, transparent ? 0 : qRgb(image[entry + 2], image[entry + 1], image[entry]));
        }
    }
    return out;
}

// Picks the group's image of the asked size; with no size asked, the system icon size.
QImage DecodeIconGroup(std::span<const std::uint8_t> group, int cx, int cy)
{
    if (group.size() < 6 || Read16(group, 2) != 1)
        return {};
    int count = Read16(group, 4);
    for (int i = 0; i < count; ++i) {
        size_t entry = 6 + static_cast<size_t>(i) * 16;
        if (entry + 16 > group.size())
            break;
        // A byte cannot hold 256, so 0 stands for it.
        int width = group[entry] ? group[entry] : 256;
        int height = group[entry + 1] ? group[entry + 1] : 256;
        if (width != cx || height != cy)
            continue;
        std::uint32_t size = Read32(group, entry + 8);
        std::uint32_t offset = Read32(group, entry + 12);
        // Compared by subtraction, as offset + size could wrap in 32 bits: 0xFFFFFFF0 + 0x20 gives
        // 0x10 and would pass.
        if (offset > group.size() || size > group.size() - offset)
            return {};
        return DecodeIconImage(group.subspan(offset, size));
    }
    return {};
}

} // namespace

// Only the pointer is kept, so the module must outlive the lookups and the pointers they return
// into its maps.
void RegisterProgramResources(const ResourceModule* module) { ProgramModule().resources = module; }

HINSTANCE GetModuleHandleA(LPCSTR name) { return name ? nullptr : &ProgramModule(); }

const ResourceModule* ResourcesOf(HINSTANCE instance)
{
    return instance ? instance->resources : ProgramModule().resources;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module)
        return nullptr;
    auto it = module->dialogs.find(id);
    return it == module->dialogs.end() ? nullptr : &it->second;
}

const std::vector<DialogInitEntry>* FindDialogInit(HINSTANCE instance, WORD id)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module)
        return nullptr;
    auto it = module->dialogInit.find(id);
    return it == module->dialogInit.end() ? nullptr : &it->second;
}

HICON LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    const ResourceModule* module = ResourcesOf(instance);
    if (!module || type != IMAGE_ICON || !IS_INTRESOURCE(name))
        return nullptr;
    auto it = module->iconGroups.find(static_cast<WORD>(reinterpret_cast<UINT_PTR>(name)));
    if (it == module->iconGroups.end())
        return nullptr;
    // Settled before the shared key is built, so a default size and the same size given outright
    // find one handle.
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
        // A failed decode returns before anything is stored, so the map holds no null handles.
        QImage image = DecodeIconGroup(it->second, cx, cy);
        if (image.isNull())
            return nullptr;
        return shared[key] = win32host::AddHandle(
                   std::make_unique<win32host::Icon>(win32host::Icon{image, false, Qt::ArrowCursor, /*shared=*/true}));
    }
    QImage image = DecodeIconGroup(it->second, cx, cy);
    return image.isNull() ? nullptr : win32host::AdoptIcon(win32host::Icon{image});
}

// What the program has not destroyed when it ends goes with it, as the system frees a
// process's icons.
HICON win32host::AdoptIcon(Icon icon) { return AddHandle(std::make_unique<Icon>(std::move(icon))); }

BOOL DestroyIcon(HICON icon)
{
    // Shared icons and unknown handles are left alone.
    const win32host::Icon* found = win32host::Lookup<win32host::Icon>(icon);
    // Removing a shared icon would leave LoadImageA's map handing out a dead handle.
    if (!found || found->shared)
        return FALSE;
    win32host::RemoveHandle<win32host::Icon>(icon);
    return TRUE;
}

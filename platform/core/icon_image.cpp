/*
 * Decodes one image of an icon group into top-down ARGB pixels. The group's directory is searched
 * for an entry of exactly the size asked, and the bytes it points at are read as an 8-bit palette
 * bitmap with a mask. A missing size, a bad offset or an unsupported layout gives an empty
 * IconImage.
 */
#include "core/icon_image.h"

#include <algorithm>
#include <cstddef>

namespace {

// Little-endian on any host. Nothing is bounds-checked here, so the caller must know that at + 3
// is inside the span.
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
win32layer::IconImage DecodeIconImage(std::span<const std::uint8_t> image)
{
    if (image.size() < 40 || Read32(image, 0) != 40)
        return {};
    int width = static_cast<int>(Read32(image, 4));
    int height = static_cast<int>(Read32(image, 8)) / 2;
    int bitCount = Read16(image, 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || bitCount != 8)
        return {};
    // Zero stands for the full palette of 256 entries.
    std::uint32_t colours = Read32(image, 32);
    if (colours == 0 || colours > 256)
        colours = 256;
    size_t paletteAt = 40;
    size_t xorAt = paletteAt + colours * 4;
    // Rows are padded to 4 bytes: a width of 18 takes 20 bytes of colour and 4 of mask.
    size_t xorStride = ((static_cast<size_t>(width) * 8 + 31) / 32) * 4;
    size_t andAt = xorAt + xorStride * static_cast<size_t>(height);
    size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // The mask lies last, so this one check covers the palette and both bitmaps, and the loops
    // below index freely.
    if (andAt + andStride * static_cast<size_t>(height) > image.size())
        return {};
    win32layer::IconImage out{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width * height))};
    for (int y = 0; y < height; ++y) {
        size_t row = static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t index = image[xorAt + row * xorStride + static_cast<size_t>(x)];
            // The leftmost pixel is the top bit: x = 10 tests 0x20 in byte 1.
            bool transparent = image[andAt + row * andStride + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8));
            // An index beyond a short palette takes its last colour.
            size_t entry = paletteAt + std::min<size_t>(index, colours - 1) * 4;
            out.pixels[static_cast<size_t>(y * width + x)] =
                transparent ? 0
                            : 0xFF000000u | (static_cast<std::uint32_t>(image[entry + 2]) << 16) |
                                  (static_cast<std::uint32_t>(image[entry + 1]) << 8) | image[entry];
        }
    }
    return out;
}

} // namespace

namespace win32layer {

IconImage DecodeIconGroup(std::span<const std::uint8_t> group, int cx, int cy)
{
    if (group.size() < 6 || Read16(group, 2) != 1)
        return {};
    int count = Read16(group, 4);
    for (int i = 0; i < count; ++i) {
        size_t entry = 6 + static_cast<size_t>(i) * 16;
        if (entry + 16 > group.size())
            break;
        int width = group[entry] ? group[entry] : 256;
        int height = group[entry + 1] ? group[entry + 1] : 256;
        if (width != cx || height != cy)
            continue;
        std::uint32_t size = Read32(group, entry + 8);
        std::uint32_t offset = Read32(group, entry + 12);
        // Subtracting avoids the 32-bit wrap that offset + size could have.
        if (offset > group.size() || size > group.size() - offset)
            return {};
        return DecodeIconImage(group.subspan(offset, size));
    }
    return {};
}

} // namespace win32layer

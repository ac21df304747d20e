// An icon group's images, decoded from the .ico file layout that the resources hold:
// plain pixels, for the host to show and for the build's tools to write out. Plain C++.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace win32layer {

// Rows top-down, each pixel 0xAARRGGBB; a transparent pixel is 0.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool IsNull() const { return pixels.empty(); }
};

// The group's image of the size asked (8-bit palette bitmaps with a transparency mask);
// a null image when the group has none of that size or is malformed.
IconImage DecodeIconGroup(std::span<const std::uint8_t> group, int cx, int cy);

} // namespace win32layer

// Icons and cursors behind their handles: an image, or one of the desktop's own cursor
// shapes, and whether it is shared. Plain C++; platform code only.
#pragma once

#include "core/handle_table.h"
#include "core/icon_image.h"

#include <cstdint>

namespace win32layer {

// A cursor of the desktop's own, which the host shows as its own shape; or an image.
enum class CursorShape : std::uint8_t { Image, PointingHand };

struct Icon {
    using Handle = HICON;
    static constexpr HandleKind kKind = HandleKind::Icon;
    IconImage image;
    CursorShape shape = CursorShape::Image;
    // Shared icons (a module's cursors, LR_SHARED loads) live as long as the program.
    bool shared = false;
};

// Makes an icon the program owns until DestroyIcon, or until it ends.
HICON AdoptIcon(Icon icon);

} // namespace win32layer

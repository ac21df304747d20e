// The GDI objects behind their handles: device contexts, fonts and brushes, each found
// through the handle table, with the host's half of those that need one
// (gdi_driver.h). Plain C++; platform code only.
#pragma once

#include "core/gdi_driver.h"
#include "core/handle_table.h"

#include <memory>

namespace win32layer {

struct Font {
    using Handle = HFONT;
    static constexpr HandleKind kKind = HandleKind::Font;
    std::unique_ptr<HostFont> host; // never null
    // Only fonts the program made with CreateFontIndirectA are its to delete.
    bool deletable = false;
};

struct Brush {
    using Handle = HBRUSH;
    static constexpr HandleKind kKind = HandleKind::Brush;
    COLORREF color = 0;
    bool null = false;
};

struct DeviceContext {
    using Handle = HDC;
    static constexpr HandleKind kKind = HandleKind::DeviceContext;
    HWND hwnd = nullptr;
    std::unique_ptr<HostCanvas> canvas; // never null
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
    HFONT font = nullptr;
};

} // namespace win32layer

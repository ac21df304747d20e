// Stands in for the dialog template resource: the typed form of what a resource
// compiler would emit for a DIALOG or DIALOGEX statement, and the dialog-initialisation
// data (RT_DLGINIT) that hands controls their saved state.
#pragma once

#include "win32/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct DialogItemTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy; // dialog units
    int id;
    // "BUTTON", "STATIC", or the class id of an ActiveX control in braces.
    std::string windowClass;
    std::string text;
};

struct DialogTemplate {
    bool extended;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy; // dialog units
    std::string caption;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::string typeface;
    std::vector<DialogItemTemplate> items;
};

constexpr WORD WM_OCC_LOADFROMSTREAM = 0x0376;

struct DialogInitEntry {
    WORD controlId;
    WORD message;
    std::vector<std::uint8_t> data;
};

// The Qt platform for the session's displays (getenv; stderr for the one note).
#include "qthost/display_platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

std::string ChooseDisplayPlatform()
{
    if (IsSet("QT_QPA_PLATFORM") || !IsSet("WAYLAND_DISPLAY"))
        return {};
    // A Wayland compositor keeps no window above the others at a program's asking and
    // lets no program place its windows; through XWayland the window manager does both,
    // as under X. Without XWayland the window still opens, natively (Qt alone would try
    // X first unless the session says it is Wayland, and fail).
    return IsSet("DISPLAY") ? "xcb" : "wayland";
}

void ReportDisplayLimits(const char* program, const std::string& platform)
{
    if (platform.rfind("wayland", 0) != 0)
        return;
    std::fprintf(stderr,
                 "%s: natively on Wayland, the compositor does not let the window stay above "
                 "the others (常に手前表示) or place it and its dialogs\n",
                 program);
}

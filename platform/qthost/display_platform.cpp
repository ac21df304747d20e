// The Qt platform for the session's displays (getenv; stderr for the one note).
#include "qthost/display_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

constexpr double kLeastScale = 0.25;
constexpr double kMostScale = 8.0;
constexpr char kScaleBounds[] = "a number from 0.25 to 8";

// A scale as Qt reads it, a number alone, within the bounds.
bool IsShowableScale(std::string_view text)
{
    const std::string number(text);
    char* end = nullptr;
    const double scale = std::strtod(number.c_str(), &end);
    return !number.empty() && end == number.c_str() + number.size() && std::isfinite(scale) && scale >= kLeastScale &&
           scale <= kMostScale;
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

std::string ScaleSettingsProblem()
{
    if (const char* factor = std::getenv("QT_SCALE_FACTOR"); factor && *factor && !IsShowableScale(factor))
        return std::string("QT_SCALE_FACTOR=") + factor + " is no scale to show the window at (" + kScaleBounds + ")";
    // Screens' factors in turn, each alone or after its screen's name and "=".
    const char* factors = std::getenv("QT_SCREEN_SCALE_FACTORS");
    std::string_view rest = factors ? factors : "";
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view scale =
            entry.substr(entry.find('=') == std::string_view::npos ? 0 : entry.find('=') + 1);
        if (!entry.empty() && !IsShowableScale(scale))
            return std::string("QT_SCREEN_SCALE_FACTORS=") + factors + " holds " + std::string(scale) +
                   ", no scale to show the window at (" + kScaleBounds + ")";
    }
    return {};
}

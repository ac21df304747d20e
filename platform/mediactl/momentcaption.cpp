// A pane's caption of its moment (plain C++).
#include "mediactl/momentcaption.h"

#include <cmath>
#include <cstdio>

std::string ClockText(double seconds, bool withHour, bool withSign)
{
    const char* sign = seconds < 0 ? "-" : withSign ? "+" : "";
    // To the millisecond the frame starts in: a start a rounding short of it is its own.
    const auto ms = static_cast<std::int64_t>(std::floor(std::abs(seconds) * 1000.0 + 1e-6));
    const std::int64_t h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60, frac = ms % 1000;
    char text[48];
    if (withHour || h > 0)
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%03lld", sign, static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s), static_cast<long long>(frac));
    else
        std::snprintf(text, sizeof text, "%s%lld:%02lld.%03lld", sign, static_cast<long long>(m),
                      static_cast<long long>(s), static_cast<long long>(frac));
    return text;
}

std::string MomentCaption(const MomentCaptionFacts& facts)
{
    std::string caption = ClockText(facts.instant, !facts.narrow, false);
    // Appended piece by piece: GCC 12 takes "text" + a temporary string for an
    // overlapping copy when optimising (-Wrestrict).
    if (facts.frame >= 0)
        caption.append("  #").append(std::to_string(facts.frame));
    if (std::abs(facts.offset) >= 0.0005)
        caption.append("\n").append(ClockText(facts.offset, !facts.narrow, true));
    std::string extra;
    if (std::abs(facts.speed - 1.0) > 1e-9) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "×%.2f", facts.speed);
        extra += speed;
    }
    if (facts.heardAlone)
        extra += extra.empty() ? "♪" : "  ♪";
    if (!extra.empty())
        caption.append("\n").append(extra);
    return caption;
}

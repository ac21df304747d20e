/*
 * Formats delivered messages as lines for stderr. The environment is read at the first
 * TraceMessage call, and with the trace off a later call costs one test.
 */
#include "core/message_trace.h"

#include "core/message_names.h"
#include "win32/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

bool TraceAsksForMessages(const char* value)
{
    if (!value)
        return false;
    std::string_view rest = value;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Whole words only: "paint,messages" matches at its second word, "messages2" does not.
        // Without a comma, substr takes all that is left.
        if (rest.substr(0, comma) == "messages")
            return true;
        if (comma == std::string_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

std::string MessageTraceLine(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A longer line is cut to fit, still with its terminating zero.
    char line[160];
    std::snprintf(line, sizeof line, "vierro: %s to window %p (id %d) wParam=0x%llx lParam=0x%llx",
                  MessageName(msg).c_str(), static_cast<const void*>(hwnd), GetDlgCtrlID(hwnd),
                  static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
    return line;
}

void TraceMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read once: the trace is chosen when the program starts.
    static const bool on = TraceAsksForMessages(std::getenv("VIERRO_TRACE"));
    if (on)
        std::fprintf(stderr, "%s\n", MessageTraceLine(hwnd, msg, wParam, lParam).c_str());
}

/*
 * Names a message by searching a table expanded from the message lists; the first match wins, and
 * a number without a name becomes at least four hex digits.
 */
#include "core/message_names.h"

#include "win32/commctrl.h"
#include "win32/winuser.h"

#include <cstdio>

std::string MessageName(UINT msg)
{
    struct Name {
        UINT msg;
        const char* name;
    };
    static constexpr Name names[] = {
#define WIN32_MESSAGE_NAME(name, value) {name, #name},
        WIN32_MESSAGES(WIN32_MESSAGE_NAME) WIN32_TOOLTIP_MESSAGES(WIN32_MESSAGE_NAME)
#undef WIN32_MESSAGE_NAME
    };
    for (const Name& n : names)
        if (n.msg == msg)
            return n.name;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", msg);
    return buffer;
}

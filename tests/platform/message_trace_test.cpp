// VIERRO_TRACE=messages prints each message a window procedure gets, by name; other
// words in the list, and words that only look like it, do not turn it on. Every message
// the layer declares has its own name.
#include "core/message_names.h"
#include "core/message_trace.h"
#include "win32/commctrl.h"
#include "win32/winuser.h"

#include <gtest/gtest.h>

TEST(MessageTrace, IsOnOnlyWhenTheListNamesMessages)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {
        {"messages", true},
        {"timers,messages", true},
        {"messages,timers", true},
        {"a,messages,b", true},
        {nullptr, false},
        {"", false},
        {"message", false},
        {"messages2", false},
        {"Messages", false},
        {" messages", false},
        {",", false},
        {"timers", false},
        {"xmessages,y", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceAsksForMessages(c.value), c.on) << (c.value ? c.value : "(unset)");
}

TEST(MessageTrace, ALineNamesTheMessageAndGivesItsParameters)
{
    EXPECT_EQ(MessageTraceLine(nullptr, WM_COMMAND, 0x3E9, 0x20),
              "vierro: WM_COMMAND to window (nil) (id 0) wParam=0x3e9 lParam=0x20");
    // A message without a name is given by its number.
    EXPECT_EQ(MessageTraceLine(nullptr, 0x7FFF, 0, -1),
              "vierro: 0x7FFF to window (nil) (id 0) wParam=0x0 lParam=0xffffffffffffffff");
}

TEST(MessageNames, EveryMessageDeclaredHasItsOwnName)
{
    const struct {
        UINT msg;
        const char* name;
    } declared[] = {
#define DECLARED_MESSAGE(name, value) {name, #name},
        WIN32_MESSAGES(DECLARED_MESSAGE) WIN32_TOOLTIP_MESSAGES(DECLARED_MESSAGE)
#undef DECLARED_MESSAGE
    };
    for (const auto& message : declared)
        EXPECT_EQ(MessageName(message.msg), message.name);
    EXPECT_EQ(MessageName(0x0105), "WM_SYSKEYUP");
}

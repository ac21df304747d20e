// The registry's view of the temporary desktop: the web page handler's entry and its
// command line in the original form.
#include "temp_desktop.h"
#include "win32/winreg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using temp_desktop::kWebPageCommandKey;
using temp_desktop::kWebPageEntry;

// Folds the open and the query into one string: "<no key>" when the key cannot be opened, "<error
// N>" when it opens but its default value cannot be read. A test can so tell a missing key from a
// key without a value in a single comparison.
std::string DefaultOf(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<no key>";
    char value[1024];
    // Goes in as the buffer's capacity and comes back as the value's size.
    LONG size = sizeof value;
    LONG result = RegQueryValueA(key, nullptr, value, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(value) : "<error " + std::to_string(result) + ">";
}

TEST(Registry, WebPageTypesNameTheDefaultEntry)
{
    EXPECT_EQ(DefaultOf(".htm"), kWebPageEntry);
    EXPECT_EQ(DefaultOf(".HTML"), kWebPageEntry);
    EXPECT_EQ(DefaultOf(".pdf"), "<no key>");
}

struct CommandCase {
    const char* name;
    std::string execTail;     // after the recorder's path
    std::string expectedTail; // likewise
};

// A lone code that is dropped takes a space with it, while one inside a word leaves the rest: in "
// %i --name=%c %k %F", %i and %k vanish, "--name=" stays and %F becomes %1. The @@u and @@ markers
// go too, and %% becomes one percent sign.
const CommandCase kCommands[] = {
    {"UriList", " %U", " %1"},
    {"QuotedFile", " --new-window \"%u\"", " --new-window \"%1\""},
    {"PercentSign", " 100%% %f", " 100% %1"},
    {"FlatpakForwarding", " run --file-forwarding org.example.Browser @@u %u @@",
     " run --file-forwarding org.example.Browser %1"},
    {"OtherCodesDropped", " %i --name=%c %k %F", " --name= %1"},
    {"NoCode", " --private", " --private"},
};

class CommandKey : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandKey, HoldsTheEntrysCommandInTheOriginalForm)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + GetParam().execTail);
    EXPECT_EQ(DefaultOf(kWebPageCommandKey), temp_desktop::Recorder() + GetParam().expectedTail);
}

INSTANTIATE_TEST_SUITE_P(Exec, CommandKey, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Its command would start the program without the terminal it needs.
TEST(Registry, AWebPageHandlerThatRunsInATerminalIsNotInTheView)
{
    temp_desktop::SetWebPageCommand("vi %U", /*inTerminal=*/true);
    EXPECT_EQ(DefaultOf(".htm"), "<no key>");
    EXPECT_EQ(DefaultOf(kWebPageCommandKey), "<no key>");
    // Tests that set no command of their own need an entry that is in the view, so a command that
    // runs without a terminal is put back.
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " %U");
    EXPECT_EQ(DefaultOf(".htm"), kWebPageEntry);
}

TEST(Registry, KeysOnTheWayHaveNoValueAndOthersDoNotExist)
{
    // Error 2 is ERROR_FILE_NOT_FOUND: the key opens, but has no default value. The print verb
    // below has no key at all.
    EXPECT_EQ(DefaultOf(kWebPageEntry), "<error 2>");
    EXPECT_EQ(DefaultOf("vierro-test-html.desktop\\shell"), "<error 2>");
    EXPECT_EQ(DefaultOf("vierro-test-html.desktop\\shell\\print\\command"), "<no key>");
    EXPECT_EQ(DefaultOf("vierro-absent.desktop\\shell\\open\\command"), "<no key>");
}

TEST(Registry, QueryToldTheSizeAndRefusesASmallBuffer)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " %u");
    LONG needed = 0;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", nullptr, &needed), ERROR_SUCCESS);
    // The size counts the terminating null, as sizeof does for the array.
    EXPECT_EQ(needed, static_cast<LONG>(sizeof kWebPageEntry));
    char small[4] = "abc";
    LONG size = sizeof small;
    // A buffer too small is left as it was, and the size still reports what is needed, so a caller
    // can allocate and ask again.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(small)), ERROR_INVALID_HANDLE);
}

} // namespace

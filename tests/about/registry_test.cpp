// The registry's view of the temporary desktop: the web page handler's entry and its
// command line in the original form; and the label's key reading with its mends.
#include "label_harness.h"
#include "temp_desktop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads HKEY_CLASSES_ROOT as a view of the desktop's file associations: an extension's default
// value names a desktop entry, and the command key below that entry holds its Exec line with the
// desktop's codes rewritten. Tests that depend on the command first set it with SetWebPageCommand,
// always starting with the recorder's path. The first tests call the registry functions directly;
// the later ones go through LabelProbe::ReadKeyDefault, which must leave its output alone on
// failure and allow one buffer to serve as both path and output.
constexpr char kHtmlEntry[] = "vierro-test-html.desktop";
constexpr char kCommandKey[] = "vierro-test-html.desktop\\shell\\open\\command";

// Folds the three outcomes into one string, so a single comparison tells them apart: the value
// itself, "<no key>" when the key does not open, and "<error n>" when it opens but has no readable
// default value.
std::string DefaultOf(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<no key>";
    char value[1024];
    LONG size = sizeof value;
    LONG result = RegQueryValueA(key, nullptr, value, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(value) : "<error " + std::to_string(result) + ">";
}

TEST(Registry, WebPageTypesNameTheDefaultEntry)
{
    EXPECT_EQ(DefaultOf(".htm"), kHtmlEntry);
    // The extension is looked up without regard to case.
    EXPECT_EQ(DefaultOf(".HTML"), kHtmlEntry);
    EXPECT_EQ(DefaultOf(".pdf"), "<no key>");
}

struct CommandCase {
    const char* name;
    std::string execTail;     // after the recorder's path
    std::string expectedTail; // likewise
};

// Codes for a file or address become %1, and a doubled percent sign becomes one. Codes such as %i,
// %c and %k vanish: " %i --name=%c %k %F" gives " --name= %1", where a code standing alone takes
// its space with it. The @@u and @@ marks around a forwarded file go too.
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
    EXPECT_EQ(DefaultOf(kCommandKey), temp_desktop::Recorder() + GetParam().expectedTail);
}

INSTANTIATE_TEST_SUITE_P(Exec, CommandKey, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(Registry, KeysOnTheWayHaveNoValueAndOthersDoNotExist)
{
    // Error 2 is ERROR_FILE_NOT_FOUND: the key opens, but it has no default value.
    EXPECT_EQ(DefaultOf(kHtmlEntry), "<error 2>");
    EXPECT_EQ(DefaultOf("vierro-test-html.desktop\\shell"), "<error 2>");
    EXPECT_EQ(DefaultOf("vierro-test-html.desktop\\shell\\print\\command"), "<no key>");
    EXPECT_EQ(DefaultOf("vierro-absent.desktop\\shell\\open\\command"), "<no key>");
}

TEST(Registry, QueryToldTheSizeAndRefusesASmallBuffer)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " %u");
    LONG needed = 0;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", nullptr, &needed), ERROR_SUCCESS);
    // The size counts the closing zero: 24 characters of name make 25 bytes.
    EXPECT_EQ(needed, static_cast<LONG>(sizeof kHtmlEntry));
    char small[4] = "abc";
    LONG size = sizeof small;
    // Four bytes cannot hold 25, so the call reports the size needed and writes nothing into the
    // buffer.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(small)), ERROR_INVALID_HANDLE);
}

struct ReadCase {
    const char* name;
    std::string command; // the web page handler's Exec line tail
    const char* path;
    LONG expected;
};

class ReadKeyDefault : public testing::TestWithParam<ReadCase> {};

// A failed read leaves the output as it was.
TEST_P(ReadKeyDefault, FailsWithoutTouchingTheOutput)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + GetParam().command);
    char out[2 * MAX_PATH];
    // The buffer becomes a string of 519 marks, so any byte written at its start, even a lone
    // zero, changes the comparison below.
    std::memset(out, '#', sizeof out);
    out[sizeof out - 1] = '\0';
    std::string before = out;
    EXPECT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, GetParam().path, out), GetParam().expected);
    EXPECT_EQ(std::string(out), before);
}

// The long command has a space and 260 letters after the recorder's path. It would fit the test's
// own buffer of 2 * MAX_PATH, but ReadKeyDefault takes at most MAX_PATH bytes with the zero.
INSTANTIATE_TEST_SUITE_P(
    Mends, ReadKeyDefault,
    testing::Values(ReadCase{"MissingKey", " %u", "vierro-absent.desktop\\shell\\open\\command", ERROR_FILE_NOT_FOUND},
                    ReadCase{"MissingValue", " %u", "vierro-test-html.desktop\\shell", ERROR_FILE_NOT_FOUND},
                    ReadCase{"TooLongForTheBuffer", " " + std::string(MAX_PATH, 'a'), kCommandKey, ERROR_MORE_DATA}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadKeyDefault, ThePathAndTheOutputMayBeOneBuffer)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " %u");
    char buffer[2 * MAX_PATH];
    std::strcpy(buffer, ".htm");
    // With one buffer for both, the path must be finished with before the value is written over
    // it. This lets a caller go from extension to entry to command in place.
    ASSERT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, buffer, buffer), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, kHtmlEntry);
    std::strcat(buffer, "\\shell\\open\\command");
    ASSERT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, buffer, buffer), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), temp_desktop::Recorder() + " %1");
}

// The longest value that fits: MAX_PATH - 1 bytes and the zero.
TEST(ReadKeyDefault, ReadsAValueThatJustFits)
{
    // The 4 taken off are the space before the filler and the three characters of " %u", so path +
    // 1 + filler + 3 comes to 259. Turning %u into %1 keeps the length. The recorder's path may be
    // at most 255 bytes.
    std::string exec =
        temp_desktop::Recorder() + " " + std::string(MAX_PATH - 1 - temp_desktop::Recorder().size() - 4, 'b') + " %u";
    temp_desktop::SetWebPageCommand(exec);
    std::string expected = exec.substr(0, exec.size() - 2) + "%1";
    ASSERT_EQ(expected.size(), static_cast<size_t>(MAX_PATH - 1));
    char out[2 * MAX_PATH];
    EXPECT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, kCommandKey, out), ERROR_SUCCESS);
    EXPECT_EQ(std::string(out), expected);
}

} // namespace

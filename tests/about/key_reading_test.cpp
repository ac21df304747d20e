// The label's reading of a key's default value, on the registry's view of the
// temporary desktop: what it leaves when a read fails, one buffer for the path and the
// value, and the longest value that fits.
#include "label_harness.h"
#include "temp_desktop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using temp_desktop::kWebPageCommandKey;
using temp_desktop::kWebPageEntry;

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
    std::memset(out, '#', sizeof out);
    out[sizeof out - 1] = '\0';
    std::string before = out;
    EXPECT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, GetParam().path, out), GetParam().expected);
    EXPECT_EQ(std::string(out), before);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, ReadKeyDefault,
    testing::Values(ReadCase{"MissingKey", " %u", "vierro-absent.desktop\\shell\\open\\command", ERROR_FILE_NOT_FOUND},
                    ReadCase{"MissingValue", " %u", "vierro-test-html.desktop\\shell", ERROR_FILE_NOT_FOUND},
                    ReadCase{"TooLongForTheBuffer", " " + std::string(MAX_PATH, 'a'), kWebPageCommandKey,
                             ERROR_MORE_DATA}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadKeyDefault, ThePathAndTheOutputMayBeOneBuffer)
{
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " %u");
    char buffer[2 * MAX_PATH];
    std::strcpy(buffer, ".htm");
    ASSERT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, buffer, buffer), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, kWebPageEntry);
    std::strcat(buffer, "\\shell\\open\\command");
    ASSERT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, buffer, buffer), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), temp_desktop::Recorder() + " %1");
}

// The longest value that fits: MAX_PATH - 1 bytes and the zero.
TEST(ReadKeyDefault, ReadsAValueThatJustFits)
{
    std::string exec =
        temp_desktop::Recorder() + " " + std::string(MAX_PATH - 1 - temp_desktop::Recorder().size() - 4, 'b') + " %u";
    temp_desktop::SetWebPageCommand(exec);
    std::string expected = exec.substr(0, exec.size() - 2) + "%1";
    ASSERT_EQ(expected.size(), static_cast<size_t>(MAX_PATH - 1));
    char out[2 * MAX_PATH];
    EXPECT_EQ(LabelProbe::ReadKeyDefault(HKEY_CLASSES_ROOT, kWebPageCommandKey, out), ERROR_SUCCESS);
    EXPECT_EQ(std::string(out), expected);
}

} // namespace

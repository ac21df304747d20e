// The multibyte search matches whole characters only: a pattern's bytes inside a
// UTF-8 character are not a match.
#include "win32/mbstring.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* name;
    const char* text;
    const char* pattern;
    int expected; // the byte offset of the match, -1 for none
};

const SearchCase kCases[] = {
    {"Ascii", "open \"%1\"", "\"%1\"", 5},
    {"FirstOfTwo", "%1 %1", "%1", 0},
    {"AfterWideCharacters", "日本 %1", "%1", 7},
    {"Absent", "browser --new", "%1", -1},
    {"EmptyPatternAtTheStart", "abc", "", 0},
    {"TrailBytesAreNotAMatch", "\xE3\x81\x81", "\x81\x81", -1},
    {"LeadByteOfTheNextCharacter", "\xC3\xA9\xC3\xA8", "\xC3\xA8", 2},
    {"CutShortCharacterAtTheEnd", "a\xE3", "b", -1},
};

class MbsStr : public testing::TestWithParam<SearchCase> {};

TEST_P(MbsStr, FindsTheMatchAtACharacterBoundary)
{
    const auto* text = reinterpret_cast<const unsigned char*>(GetParam().text);
    const unsigned char* found = _mbsstr(text, reinterpret_cast<const unsigned char*>(GetParam().pattern));
    EXPECT_EQ(found ? static_cast<int>(found - text) : -1, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MbsStr, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

} // namespace

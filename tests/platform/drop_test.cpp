// Dropped files: the text/uri-list that file managers send, decoded to the raw bytes of
// local names, and the drop handle's queries.
#include "core/drop.h"
#include "win32/shellapi.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

struct UriListCase {
    const char* name;
    std::string uriList;
    std::vector<std::string> files;
};

std::string Host()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

class UriList : public testing::TestWithParam<UriListCase> {};

TEST_P(UriList, GivesTheLocalFilesAsRawBytes)
{
    EXPECT_EQ(win32layer::LocalFilesFromUriList(GetParam().uriList), GetParam().files);
}

const UriListCase kUriLists[] = {
    {"one", "file:///tmp/a.mp4\r\n", {"/tmp/a.mp4"}},
    {"several_in_order", "file:///a\r\nfile:///b\r\nfile:///c", {"/a", "/b", "/c"}},
    {"spaces_and_quotes", "file:///tmp/my%20clip%20%22x%22.mp4\r\n", {"/tmp/my clip \"x\".mp4"}},
    {"japanese", "file:///tmp/%E5%8B%95%E7%94%BB.mp4\r\n", {"/tmp/\xE5\x8B\x95\xE7\x94\xBB.mp4"}},
    {"not_utf8",
     "file:///tmp/%FFbad%FE.mp4\r\n",
     {"/tmp/\xFF"
      "bad\xFE.mp4"}},
    {"leading_dash", "file:///tmp/-rf.mp4\n", {"/tmp/-rf.mp4"}},
    {"comments_and_blank_lines", "# from a file manager\r\n\r\nfile:///x\r\n", {"/x"}},
    {"localhost", "file://localhost/srv/a.mp4\r\n", {"/srv/a.mp4"}},
    {"this_host", "file://" + Host() + "/srv/b.mp4\r\n", {"/srv/b.mp4"}},
    {"other_host_refused", "file://elsewhere.example/srv/a.mp4\r\n", {}},
    {"not_a_file", "http://example.org/a.mp4\r\nsmb://server/share/a.mp4\r\n", {}},
    {"embedded_nul_refused", "file:///tmp/a%00b.mp4\r\n", {}},
    {"bad_escape_kept", "file:///tmp/100%25%zz.mp4\r\n", {"/tmp/100%%zz.mp4"}},
    {"scheme_case", "FILE:///tmp/A.mp4\r\n", {"/tmp/A.mp4"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, UriList, testing::ValuesIn(kUriLists),
                         [](const auto& info) { return info.param.name; });

TEST(DropHandle, QueriesCountLengthAndCopies)
{
    std::string longName = "/tmp/" + std::string(400, 'x') + ".mp4";
    HDROP drop = win32layer::CreateDropHandle({longName, "/b"});
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    // With no buffer: the length, so a caller can read a name of any length whole.
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), longName.size());
    std::string whole(longName.size() + 1, '\0');
    EXPECT_EQ(DragQueryFileA(drop, 0, whole.data(), static_cast<UINT>(whole.size())), longName.size());
    EXPECT_EQ(whole.c_str(), longName);
    // A short buffer gets what fits, terminated.
    char small[8];
    EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 7u);
    EXPECT_STREQ(small, "/tmp/xx");
    EXPECT_EQ(DragQueryFileA(drop, 2, nullptr, 0), 0u);
    DragFinish(drop);
    // A finished handle is dead: queries answer nothing, a second finish does no harm.
    EXPECT_FALSE(win32layer::IsLiveDrop(drop));
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(drop);
}

} // namespace

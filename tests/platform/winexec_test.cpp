// Starting a program from a command line: the original platform's rules for splitting
// it, seen by the recorder program; no shell in between; the codes for failures.
#include "temp_desktop.h"
#include "win32/winbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Args = std::vector<std::string>;

// The expected list leaves out the program's own name.
struct SplitCase {
    const char* name;
    std::string arguments; // after the recorder's name
    Args expected;
};

// Backslashes count only before a quote: each pair gives one, and an odd one left over makes the
// quote literal. Without the C++ escapes, a\\"b c" gives a\b c, its quote opening a group, while
// a\\\"b gives a\"b. Inside quotes, a doubled quote gives one quote: "a""b" is a"b.
const SplitCase kSplitCases[] = {
    {"Plain", "a b", {"a", "b"}},
    {"RunsOfWhitespace", "  a \t\t b  ", {"a", "b"}},
    {"QuotesGroup", "\"a b\" c", {"a b", "c"}},
    {"QuotesInsideAWord", "x\"a b\"y", {"xa by"}},
    {"EmptyQuotes", "\"\" x", {"", "x"}},
    {"BackslashesAloneAreLiteral", "a\\\\b c\\", {"a\\\\b", "c\\"}},
    {"EvenBackslashesThenAQuoteGroup", "a\\\\\"b c\"", {"a\\b c"}},
    {"OddBackslashesThenAQuoteIsALiteralQuote", "a\\\\\\\"b", {"a\\\"b"}},
    {"OneBackslashEscapesTheQuote", "\\\"a b\\\"", {"\"a", "b\""}},
    {"DoubledQuoteInsideQuotes", "\"a\"\"b\" c", {"a\"b", "c"}},
    {"UnclosedQuoteRunsToTheEnd", "\"a b", {"a b"}},
    {"Utf8", "日本 \"語 です\"", {"日本", "語 です"}},
};

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheProgramTheseArguments)
{
    // Clearing comes before the start, so that the wait cannot be met by the record of an earlier
    // run.
    temp_desktop::ClearRecord();
    std::string line = temp_desktop::Recorder() + " " + GetParam().arguments;
    // WinExec reports success by a value above 31; smaller values are error codes.
    EXPECT_GT(WinExec(line.c_str(), 5), 31u);
    EXPECT_EQ(temp_desktop::WaitForRecord(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(WinExec, TheProgramMayBeQuotedWithSpacesInItsPath)
{
    temp_desktop::ClearRecord();
    // Without the quotes, the first space in the path would end the program's name. They are not
    // passed on: the program sees only "one".
    std::string line = "\"" + temp_desktop::RecorderInSpacedFolder() + "\" one";
    EXPECT_GT(WinExec(line.c_str(), 5), 31u);
    EXPECT_EQ(temp_desktop::WaitForRecord(), Args{"one"});
}

// Nothing it reads or writes is the terminal Vierro was started from.
TEST(WinExec, TheProgramGetsNoneOfOurStreamsAndASessionOfItsOwn)
{
    temp_desktop::ClearRecord();
    EXPECT_GT(WinExec(temp_desktop::Recorder().c_str(), 5), 31u);
    // The arguments do not matter here; the wait makes sure that the program has run before its
    // streams are read.
    temp_desktop::WaitForRecord();
    EXPECT_EQ(temp_desktop::RecordedStreams(), (Args{"/dev/null", "/dev/null", "/dev/null", "own-session"}));
}

TEST(WinExec, NoShellRunsASecondCommand)
{
    namespace fs = std::filesystem;
    fs::path marker = fs::path(temp_desktop::Root()) / "shell-ran";
    // Each tail would create the marker if a shell read the line. Without one, its words are plain
    // arguments: "; touch" arrives as ";" and "touch" after "a".
    for (std::string tail :
         {"; touch " + marker.string(), "| touch " + marker.string(), "$(touch " + marker.string() + ")",
          "`touch " + marker.string() + "`", "&& touch " + marker.string()}) {
        SCOPED_TRACE(tail);
        temp_desktop::ClearRecord();
        std::string line = temp_desktop::Recorder() + " a " + tail;
        EXPECT_GT(WinExec(line.c_str(), 5), 31u);
        Args args = temp_desktop::WaitForRecord();
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args.front(), "a");
        EXPECT_FALSE(fs::exists(marker));
    }
}

struct FailureCase {
    const char* name;
    std::string line;
    UINT expected;
};

class WinExecFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(WinExecFailure, GivesTheCode) { EXPECT_EQ(WinExec(GetParam().line.c_str(), 5), GetParam().expected); }

// The file exists and names an interpreter, but a stream creates files without execute permission,
// so it is found and cannot be run. The temporary stream closes at the end of its statement,
// before the path is returned.
std::string NotExecutable()
{
    std::string path = temp_desktop::Root() + "/not-executable";
    std::ofstream(path) << "#!/bin/sh\n";
    return path;
}

// A blank line gives the same code as a missing program, 2; a file that is found but cannot be run
// gives 11. NotExecutable() is called when the parameters are generated, before the first test
// runs, so the temporary root must be available by then.
INSTANTIATE_TEST_SUITE_P(Codes, WinExecFailure,
                         testing::Values(FailureCase{"MissingPath", "/nonexistent/vierro-program a", 2u},
                                         FailureCase{"MissingOnThePath", "vierro-no-such-program a", 2u},
                                         FailureCase{"Empty", "   ", 2u},
                                         FailureCase{"NotExecutable", NotExecutable(), 11u}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace

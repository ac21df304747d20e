// Opening the link on a click, through a temporary desktop: the default handler, the
// web page handler's command when there is no default, and what the user is told when
// neither opens it.
#include "core/beep.h"
#include "label_harness.h"
#include "message_boxes.h"
#include "temp_desktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Args = std::vector<std::string>;

struct Beeps {
    std::vector<UINT> types;
    Beeps()
    {
        win32layer::SetBeepSpy([this](UINT type) { types.push_back(type); });
    }
    ~Beeps() { win32layer::SetBeepSpy(nullptr); }
};

// Clicks a label showing the address; returns whether it ended visited.
struct ClickResult {
    bool visited;
    COLORREF colour;
    COLORREF visitedColour;
    COLORREF linkColour;
};

ClickResult ClickLink(const std::string& address)
{
    LabelDialog dialog({{SS_LEFT, address}});
    LabelProbe& label = dialog.Bind(0);
    ClickAt(dialog.item(0), {2, 2});
    bool visited = label.m_visited != FALSE;
    // The colour once the pointer has gone (a message box closing tells the label the
    // pointer is over it again).
    MovePointerAway();
    EXPECT_TRUE(WaitFor([&] { return !label.m_pointerInside; }));
    return {visited, AskColour(dialog.item(0)).text, label.m_visitedColor, label.m_linkColor};
}

TEST(OpenLink, AClickOpensTheAddressWithTheDefaultHandlerAndMarksItVisited)
{
    temp_desktop::ClearRecord();
    MessageBoxAnswerer boxes;
    Beeps beeps;
    ClickResult result = ClickLink("https://vierro.example.org/start?q=1");
    EXPECT_EQ(temp_desktop::WaitForRecord(), Args{"https://vierro.example.org/start?q=1"});
    EXPECT_TRUE(result.visited);
    EXPECT_EQ(result.colour, result.visitedColour);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(beeps.types.empty());
    // It can neither write into nor take over the terminal Vierro was started from.
    EXPECT_EQ(temp_desktop::RecordedStreams(), (Args{"/dev/null", "/dev/null", "/dev/null", "own-session"}));
}

struct FallbackCase {
    const char* name;
    std::string exec;    // the web page handler's Exec line
    std::string address; // an address no handler takes
    Args expected;       // what the handler's program gets
};

const std::string kNoHandler = "vierro-nohandler://example.test/page";

std::vector<FallbackCase> FallbackCases()
{
    std::string recorder = temp_desktop::Recorder();
    std::string longAddress = kNoHandler + "?" + std::string(600, 'x');
    return {
        // "cmd "%1"" is cut before the quote: two spaces before the address.
        {"QuotedPlaceholder", recorder + " --new-window \"%u\"", kNoHandler, {"--new-window", kNoHandler}},
        {"BarePlaceholder", recorder + " --bare %U", kNoHandler, {"--bare", kNoHandler}},
        {"NoPlaceholder", recorder + " --none", kNoHandler, {"--none", kNoHandler}},
        {"ProgramInAQuotedFolder",
         "\"" + temp_desktop::RecorderInSpacedFolder() + "\" \"%u\"",
         kNoHandler,
         {kNoHandler}},
        // Longer than twice MAX_PATH together: nothing is cut.
        {"LongAddress", recorder + " %u", longAddress, {longAddress}},
    };
}

class FallbackOpen : public testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackOpen, RunsTheWebPageCommandWithTheAddressWhereThePlaceholderWas)
{
    const FallbackCase& c = GetParam();
    temp_desktop::SetWebPageCommand(c.exec);
    temp_desktop::ClearRecord();
    MessageBoxAnswerer boxes;
    ClickResult result = ClickLink(c.address);
    EXPECT_EQ(temp_desktop::WaitForRecord(), c.expected);
    EXPECT_TRUE(result.visited);
    EXPECT_TRUE(boxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, FallbackOpen, testing::ValuesIn(FallbackCases()),
                         [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::string address;
    std::string expectedText;
};

class FailedOpen : public testing::TestWithParam<FailureCase> {};

// The web page handler's command is longer than the read buffer: the fallback reads
// nothing and the default open's code stands.
TEST_P(FailedOpen, BeepsShowsWhyAndLeavesTheLinkNotVisited)
{
    const FailureCase& c = GetParam();
    temp_desktop::SetWebPageCommand(temp_desktop::Recorder() + " " + std::string(300, 'a') + " %u");
    temp_desktop::ClearRecord();
    MessageBoxAnswerer boxes;
    Beeps beeps;
    ClickResult result = ClickLink(c.address);
    EXPECT_FALSE(result.visited);
    EXPECT_EQ(result.colour, result.linkColour);
    EXPECT_EQ(beeps.types, std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.expectedText});
    EXPECT_TRUE(temp_desktop::NoRecordAfterPause());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FailedOpen,
    testing::Values(FailureCase{"NoHandler", kNoHandler,
                                "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
                                "filename extension."},
                    FailureCase{"FileNotFound", "/nonexistent/vierro/page.html",
                                "Unable to open hyperlink:\n\nThe specified file was not found."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

struct TextCase {
    int code;
    const char* reason;
};

const TextCase kTexts[] = {
    {0, "The operating system is out\nof memory or resources."},
    {1, "Unknown Error (1) occurred."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {4, "Unknown Error (4) occurred."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {12, "Unknown Error (12) occurred."},
    {25, "Unknown Error (25) occurred."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
    {33, "Unknown Error (33) occurred."},
    {-1, "Unknown Error (-1) occurred."},
};

class FailureText : public testing::TestWithParam<TextCase> {};

TEST_P(FailureText, IsTheReasonForTheCode)
{
    MessageBoxAnswerer boxes;
    LabelProbe::ShowOpenFailure(GetParam().code);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{std::string("Unable to open hyperlink:\n\n") + GetParam().reason});
}

INSTANTIATE_TEST_SUITE_P(Codes, FailureText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return info.param.code < 0 ? std::string("Minus") + std::to_string(-info.param.code)
                                                        : std::to_string(info.param.code);
                         });

} // namespace

// The memory a picture's frames take in a pane, against what a pane may take and what
// the machine has free.
#include "mediactl/picturememory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
// Binary, while the expected messages count decimal megabytes: 2^30 bytes read as 1074 MB.
constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;

struct MemoryCase {
    const char* what;
    StoredPicture picture;
    std::optional<std::uint64_t> free;
    const char* problem; // part of the reason; empty: shown
};

TEST(PictureMemory, RefusesPicturesWhoseFramesWouldNotFit)
{
    // The figures imply 24 bytes a pixel for a clip: 8192 x 8192 x 24 is 1611 MB, over the pane's
    // 1074, while 8K takes 796 MB and passes. A still costs less, or 10000x7000 would be refused.
    // The 2^40 sides multiply to 2^80, which wraps to 0 in 64 bits, so that case catches an
    // unguarded product.
    const MemoryCase cases[] = {
        {"a clip of 1080p", {1920, 1080, false}, 16 * kGigabyte, ""},
        {"a clip of 8K", {7680, 4320, false}, 16 * kGigabyte, ""},
        {"a still of 10000x7000", {10000, 7000, true}, 16 * kGigabyte, ""},
        {"a clip of 8192x8192", {8192, 8192, false}, 16 * kGigabyte, "1611 MB to show, more than the 1074 MB a pane"},
        {"a GIF screen of 16000x16000", {16000, 16000, false}, 16 * kGigabyte, "6144 MB to show"},
        {"a still of 16000x16000", {16000, 16000, true}, 16 * kGigabyte, "its picture of 16000x16000 would take"},
        {"a clip of 1080p where little is free", {1920, 1080, false}, 40'000'000, "the 40 MB this machine has free"},
        {"where the machine does not say", {1920, 1080, false}, std::nullopt, ""},
        {"a size past any decoder", {std::int64_t{1} << 40, std::int64_t{1} << 40, false}, std::nullopt, "would take"},
        {"no size at all", {0, 0, false}, std::nullopt, ""},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = PictureMemoryProblem(c.picture, c.free);
        // Finding an empty string always succeeds, so a picture that should be shown needs an
        // exact comparison with "".
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(PictureMemory, TheMachineSaysWhatItHasFree)
{
    const std::optional<std::uint64_t> free = FreeMemory();
    // Stops here when there is no value, since the next line dereferences it.
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
}
} // namespace

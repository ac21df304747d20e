// The size the control gives a picture it sizes itself to.
#include "mediactl/picturesize.h"

#include <gtest/gtest.h>

namespace {
struct ShownCase {
    VideoDisplaySize picture;
    QSize shown;
};

TEST(MediaPlayerPictureSize, OwnSizeWithinBoundsScaledDownBeyondAndNeverTooThin)
{
    const ShownCase cases[] = {
        {{320, 240}, {320, 240}},       {{4096, 4096}, {4096, 4096}},
        {{32, 32}, {32, 32}},           {{8192, 8192}, {4096, 4096}},
        {{7680, 4320}, {4096, 2304}},   {{6000, 100}, {4096, 68}},
        {{65535, 65535}, {4096, 4096}}, {{1, 60000}, {32, 4096}},
        {{60000, 1}, {4096, 32}},       {{1, 1}, {32, 32}},
        {{16, 400}, {32, 400}},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        EXPECT_EQ(ShownPictureSize(c.picture), c.shown);
    }
}
} // namespace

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
// A picture larger than its pane's room on the screen is scaled down to it, keeping its
// shape; one that fits keeps its own size. (Rooms of a 1920x1080 work area: 855x503.)
TEST(MediaPlayerPictureSize, ScaledDownToTheRoomKeepingItsShape)
{
    struct RoomCase {
        VideoDisplaySize picture;
        QSize room, shown;
    };
    const RoomCase cases[] = {
        {{1280, 720}, {855, 503}, {855, 481}},  {{360, 640}, {855, 503}, {283, 503}},
        {{2560, 1600}, {855, 503}, {805, 503}}, {{640, 360}, {855, 503}, {640, 360}},
        {{855, 503}, {855, 503}, {855, 503}},   {{8192, 8192}, {5000, 5000}, {4096, 4096}},
        {{6000, 100}, {855, 503}, {855, 32}},   {{320, 240}, {}, {320, 240}},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        EXPECT_EQ(ShownPictureSize(c.picture, c.room), c.shown);
    }
}

// Scaled down, a picture fills its pane; shown thicker than it is, it has bars.
TEST(MediaPlayerPictureSize, FillsThePaneUnlessShownThickerThanItIs)
{
    EXPECT_TRUE(PictureFillsShownSize({360, 640}, {283, 503}));
    EXPECT_TRUE(PictureFillsShownSize({1280, 720}, {855, 481}));
    EXPECT_TRUE(PictureFillsShownSize({320, 240}, {320, 240}));
    EXPECT_FALSE(PictureFillsShownSize({2, 5000}, {32, 4096}));
    EXPECT_FALSE(PictureFillsShownSize({6000, 100}, {855, 32}));
}

} // namespace

// A picture is decoded on as many threads as its size and frame rate need, and a file
// that says nothing usable about either gets the most.
#include "mediactl/mediaengine.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DecoderThreads, OneForEach1080pAt60FramesASecondFromOneToFour)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int width, height;
        double fps;
        int threads;
    } cases[] = {
        {640, 360, 30, 1},    {1280, 720, 30, 1},   {1280, 720, 60, 1},   {1920, 1080, 30, 1},
        {1920, 1080, 60, 1},  {1920, 1080, 61, 2},  {2560, 1440, 60, 2},  {3840, 2160, 30, 2},
        {3840, 2160, 60, 4},  {7680, 4320, 60, 4},  {16, 16, 1000, 1},    {1 << 20, 1 << 20, 1e9, 4},
        {0, 1080, 30, 4},     {1920, 0, 30, 4},     {-1, -1, 30, 4},      {1920, 1080, 0, 4},
        {1920, 1080, -25, 4}, {1920, 1080, nan, 4}, {1920, 1080, inf, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecoderThreadsFor(c.width, c.height, c.fps), c.threads)
            << c.width << "x" << c.height << " at " << c.fps << " fps";
}

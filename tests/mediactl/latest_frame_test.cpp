// A pane's frames on their way to the UI thread: one notice for any number of frames
// drawn before the UI thread takes them, the newest shown, the ones it replaced let go
// at once, so a UI thread that falls behind holds no more than one frame a pane.
#include "mediactl/latestframe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
std::atomic<int> g_framesAlive{0};

// A frame that counts itself while its pixels are held, as pooled frames are.
QImage CountedFrame(uchar colour)
{
    auto* pixels = new uchar[16 * 16 * 4];
    std::fill(pixels, pixels + 16 * 16 * 4, colour);
    ++g_framesAlive;
    return QImage(
        pixels, 16, 16, 16 * 4, QImage::Format_RGB32,
        [](void* p) {
            delete[] static_cast<uchar*>(p);
            --g_framesAlive;
        },
        pixels);
}

TEST(LatestFrame, TellsOnceAndKeepsOnlyTheNewestFrame)
{
    LatestFrame latest;
    EXPECT_TRUE(latest.Put(CountedFrame(1))) << "the first frame is told";
    for (uchar colour = 2; colour <= 30; ++colour)
        EXPECT_FALSE(latest.Put(CountedFrame(colour))) << "a notice is already on its way";
    EXPECT_EQ(g_framesAlive, 1) << "frames the UI thread never took are let go";

    QImage shown = latest.Take();
    EXPECT_EQ(shown.constBits()[0], 30) << "the newest frame is the one shown";
    EXPECT_TRUE(latest.Take().isNull()) << "each frame is taken once";
    EXPECT_TRUE(latest.Put(CountedFrame(31))) << "after a take the next frame is told again";
    shown = QImage();
    latest.Take();
    EXPECT_EQ(g_framesAlive, 0);
}

TEST(LatestFrame, AFastRendererAndASlowTakerNeverPileUp)
{
    LatestFrame latest;
    std::atomic<bool> done{false};
    int notices = 0;
    std::thread renderer([&] {
        for (int i = 0; i < 2000; ++i) {
            if (latest.Put(CountedFrame(static_cast<uchar>(i))))
                ++notices;
            EXPECT_LE(g_framesAlive, 2) << "one waiting and one being taken at most";
        }
        done = true;
    });
    while (!done)
        latest.Take();
    renderer.join();
    latest.Take();
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_GE(notices, 1);
}
} // namespace

// The copy requests that put the panes' frames of one moment on the screen: every row of
// every frame exactly once, and the last rows of all of them in the last round, so that
// the pictures finish changing together whatever their sizes.
#include "mediactl/x11framepresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frame = X11FramePresenter::Frame;

struct FrameSet {
    const char* name;
    std::vector<Frame> frames;
};

Frame Picture(int width, int height) { return Frame{0, 0, 0, width, width, height}; }

TEST(FrameStrips, EveryRowOnceAndEveryFrameEndsInTheLastRound)
{
    const FrameSet sets[] = {
        {"one 1080p frame", {Picture(1920, 1080)}},
        {"four 1080p frames", {Picture(1920, 1080), Picture(1920, 1080), Picture(1920, 1080), Picture(1920, 1080)}},
        {"360p, 720p, 1080p and 2160p",
         {Picture(640, 360), Picture(1280, 720), Picture(1920, 1080), Picture(3840, 2160)}},
        {"a strip of 3 rows beside 2160p", {Picture(3840, 2160), Picture(320, 3)}},
        {"small frames that fit in one strip", {Picture(320, 240), Picture(160, 120)}},
    };
    for (const FrameSet& set : sets) {
        SCOPED_TRACE(set.name);
        std::vector<const Frame*> frames;
        for (const Frame& frame : set.frames)
            frames.push_back(&frame);
        const std::vector<X11FramePresenter::Strip> strips = X11FramePresenter::StripsInTurn(frames);

        std::vector<int> nextRow(frames.size(), 0);
        std::vector<std::size_t> lastRequest(frames.size(), 0);
        for (std::size_t request = 0; request < strips.size(); ++request) {
            const X11FramePresenter::Strip& strip = strips[request];
            ASSERT_LT(strip.frame, frames.size());
            EXPECT_EQ(strip.top, nextRow[strip.frame]) << "frame " << strip.frame << ": a gap or an overlap";
            EXPECT_GT(strip.height, 0);
            nextRow[strip.frame] = strip.top + strip.height;
            lastRequest[strip.frame] = request;
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(nextRow[i], frames[i]->height) << "frame " << i << " not put whole";
            EXPECT_GE(lastRequest[i] + frames.size(), strips.size())
                << "frame " << i << " was done before the last round: it changed ahead of the others";
        }
    }
}

} // namespace

// The engine's render call says when it drew nothing, so that a pane never shows a
// buffer mpv left undefined.
#include "mediactl/mediaengine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

TEST(MediaEngineRender, DrawsIntoAGoodBufferAndSaysWhyItCannotDrawIntoABadOne)
{
    std::string error;
    const std::unique_ptr<MediaEngine> engine = MediaEngine::Create(&error);
    ASSERT_TRUE(engine) << error;
    constexpr int kSide = 64;
    constexpr std::size_t kStride = kSide * 4;
    void* pixels = std::aligned_alloc(64, kStride * kSide);
    EXPECT_EQ(engine->RenderSoftware(kSide, kSide, kStride, pixels), "");
    // Rows shorter than the picture is wide.
    EXPECT_NE(engine->RenderSoftware(kSide, kSide, kStride / 2, pixels), "");
    std::free(pixels);
}

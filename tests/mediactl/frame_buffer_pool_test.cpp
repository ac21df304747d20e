// The render thread's buffers: used again at the same size, let go at another, and safe
// to hand back after the renderer is gone (the sanitizers check what is freed).
#include "mediactl/framebufferpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

namespace {
TEST(FrameBufferPool, ReusesBuffersOfTheSameSizeAndFreesTheRest)
{
    auto pool = FrameBufferPool::Create();
    void* first = pool->Take(4096);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % FrameBufferPool::kAlignment, 0u);
    std::memset(first, 0, 4096);
    pool->Give(first, 4096);
    EXPECT_EQ(pool->Take(4096), first) << "the buffer handed back is used again";

    // More than it keeps come back: the extra ones are freed, not hoarded.
    void* more[5];
    for (void*& buffer : more)
        buffer = pool->Take(4096);
    pool->Give(first, 4096);
    for (void* buffer : more)
        pool->Give(buffer, 4096);

    // A new size: what was kept goes, and a frame of the old size coming back late is
    // freed, not kept.
    void* old = pool->Take(4096);
    void* bigger = pool->Take(8192);
    ASSERT_NE(bigger, nullptr);
    std::memset(bigger, 0, 8192);
    pool->Give(old, 4096);
    pool->Give(bigger, 8192);
    EXPECT_EQ(pool->Take(8192), bigger);
    pool->Give(bigger, 8192);
}

TEST(FrameBufferPool, BuffersComeBackFromAnotherThreadAfterTheOwnerLetGo)
{
    auto pool = FrameBufferPool::Create();
    void* buffer = pool->Take(65536);
    std::weak_ptr<FrameBufferPool> watch = pool;
    std::thread ui([pool = std::move(pool), buffer]() mutable { pool->Give(buffer, 65536); });
    ui.join();
    EXPECT_TRUE(watch.expired()) << "the last holder freed the pool and what it kept";
}
} // namespace

/*
 * Tests a pool that keeps given-back byte vectors for reuse. giveBack stores a vector's
 * allocation. take hands out the smallest kept allocation that holds the request, resized to the
 * requested size, or allocates a new one when none is large enough. keptBytes reports the kept
 * total, which kMaxBytes caps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PixelBufferPool.h"

using qiv::PixelBufferPool;

TEST(PixelBufferPoolTest, ATakeGetsTheSmallestKeptAllocationThatHoldsIt) {
    PixelBufferPool pool;
    std::vector<uint8_t> small(100), medium(300), large(900);
    const uint8_t* mediumData = medium.data();
    // Sizes 100, 300 and 900 give 1300 kept bytes. The medium data pointer is saved before the
    // move because medium no longer owns that storage afterwards.
    for (auto* buffer : {&small, &medium, &large}) pool.giveBack(std::move(*buffer));
    EXPECT_EQ(1300u, pool.keptBytes());

    // 200 does not fit in the 100-byte allocation, so the 300-byte one is the smallest that does,
    // and 1300 - 300 leaves 1000 kept.
    std::vector<uint8_t> taken = pool.take(200);
    EXPECT_EQ(200u, taken.size());
    EXPECT_EQ(mediumData, taken.data());
    EXPECT_EQ(1000u, pool.keptBytes());
    // Given back smaller than its allocation, it still holds 300 bytes.
    pool.giveBack(std::move(taken));
    EXPECT_EQ(mediumData, pool.take(300).data());

    // A miss allocates a fresh vector and leaves the kept total at 1000.
    const std::vector<uint8_t> fresh = pool.take(2000);
    EXPECT_EQ(2000u, fresh.size()) << "none is large enough: a new one";
    EXPECT_EQ(1000u, pool.keptBytes());
    pool.clear();
    EXPECT_EQ(0u, pool.keptBytes());
}

TEST(PixelBufferPoolTest, BuffersBeyondTheLimitAndEmptyOnesAreNotKept) {
    PixelBufferPool pool;
    pool.giveBack(std::vector<uint8_t>(PixelBufferPool::kMaxBytes - 10));
    // With kMaxBytes - 10 kept, 11 more would pass the cap and is dropped, as is the empty vector.
    // Exactly 10 more reaches the cap and is kept.
    pool.giveBack(std::vector<uint8_t>(11));
    pool.giveBack(std::vector<uint8_t>());
    EXPECT_EQ(PixelBufferPool::kMaxBytes - 10, pool.keptBytes());
    pool.giveBack(std::vector<uint8_t>(10));
    EXPECT_EQ(PixelBufferPool::kMaxBytes, pool.keptBytes());
}

/*
 * Tests MemoryCacheAtlas, an in-memory least-recently-used cache that stores, per key, placement
 * records and RGBA images. get returns -1 on a miss. With its last argument true it restores the
 * pixels; with false it returns only each image's width, height and samples per pixel. unpack
 * restores a found entry and can take its pixel storage from a PixelBufferPool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MemoryCacheAtlas.h"

namespace {

// Stands in for the label placement record.
struct Placement {
    uint64_t key;
    uint16_t x;
    uint16_t y;
    // Field-by-field equality lets EXPECT_EQ compare whole placement vectors.
    bool operator==(const Placement& other) const {
        return key == other.key && x == other.x && y == other.y;
    }
};

using Atlas = qiv::MemoryCacheAtlas<Placement>;
using Image = Atlas::AtlasImage;

// Fills side × side × 4 samples with (i * seed) % 251, so images built with different seeds differ
// in their bytes.
Image squareImage(uint16_t side, uint8_t seed) {
    Image pixels;
    pixels.samplesPerPixel = 4;
    pixels.width = side;
    pixels.height = side;
    pixels.samples.resize(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < pixels.samples.size(); ++i) {
        pixels.samples[i] = static_cast<uint8_t>((i * seed) % 251);
    }
    return pixels;
}

} // namespace

TEST(MemoryCacheAtlasTest, EntryComesBackWithSquareImagesAndItsPlacements) {
    Atlas atlas;
    std::vector<Placement> infos{{7, 1, 2}, {8, 30, 40}};
    std::vector<Image> images;
    images.push_back(squareImage(64, 3));
    images.push_back(squareImage(5, 11));
    atlas.put({"design", "0123"}, &infos, &images);

    // Pre-filled with a stale record, to show that get replaces the vector's contents rather than
    // appending to them.
    std::vector<Placement> readInfos{{1, 1, 1}};
    std::vector<Image> readImages;
    ASSERT_EQ(0, atlas.get({"design", "0123"}, &readInfos, &readImages, true));
    EXPECT_EQ(infos, readInfos);
    ASSERT_EQ(2u, readImages.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(images[i], readImages[i]) << i;
    }

    std::vector<Image> sizedOnly;
    ASSERT_EQ(0, atlas.get({"design", "0123"}, &readInfos, &sizedOnly, false));
    ASSERT_EQ(2u, sizedOnly.size());
    EXPECT_EQ(5, sizedOnly[1].width);
    EXPECT_EQ(5, sizedOnly[1].height);
    EXPECT_EQ(4, sizedOnly[1].samplesPerPixel);
    // With pixels off, the sizes still come back, so a caller can lay out an image it has already
    // uploaded.
    EXPECT_TRUE(sizedOnly[1].samples.empty()) << "a frame that has the texture reads no pixels";

    EXPECT_EQ(-1, atlas.get({"design", "9"}, &readInfos, &readImages, true));
}

// Truncating a 64-pixel square to 32 rows gives a 64 × 32 image, which must keep both dimensions
// through put and get.
TEST(MemoryCacheAtlasTest, AnImageTwiceAsWideAsHighComesBackWithItsSize) {
    Atlas atlas;
    std::vector<Placement> infos{{1, 0, 0}};
    std::vector<Image> images{squareImage(64, 5)};
    images[0].height = 32;
    images[0].samples.resize(64u * 32 * 4);
    atlas.put({"design", "wide"}, &infos, &images);

    std::vector<Placement> readInfos;
    std::vector<Image> readImages;
    ASSERT_EQ(0, atlas.get({"design", "wide"}, &readInfos, &readImages, true));
    ASSERT_EQ(1u, readImages.size());
    EXPECT_EQ(images[0], readImages[0]);
    ASSERT_EQ(0, atlas.get({"design", "wide"}, &readInfos, &readImages, false));
    EXPECT_EQ(64, readImages[0].width);
    EXPECT_EQ(32, readImages[0].height);
}

// With capacity 2, reading "0" makes "1" the oldest, so adding "2" evicts it. Putting "2" again
// replaces the entry, so the size stays 2.
TEST(MemoryCacheAtlasTest, LeastRecentlyUsedEntriesAreDropped) {
    Atlas atlas(2);
    std::vector<Placement> infos{{1, 0, 0}};
    std::vector<Image> images;
    images.push_back(squareImage(4, 1));
    atlas.put({"d", "0"}, &infos, &images);
    atlas.put({"d", "1"}, &infos, &images);
    std::vector<Placement> readInfos;
    std::vector<Image> readImages;
    ASSERT_EQ(0, atlas.get({"d", "0"}, &readInfos, &readImages, false));
    atlas.put({"d", "2"}, &infos, &images);
    EXPECT_TRUE(atlas.exist({"d", "0"}));
    EXPECT_FALSE(atlas.exist({"d", "1"}));
    atlas.put({"d", "2"}, &infos, &images);  // replacing frees the older entry
    EXPECT_EQ(2, atlas.size());
    atlas.clear();
    EXPECT_EQ(0, atlas.size());
}

TEST(MemoryCacheAtlasTest, PixelsRestoreIntoAKeptBufferOverwritingWhatItHeld) {
    Atlas atlas;
    std::vector<Placement> infos{{1, 0, 0}};
    std::vector<Image> images{squareImage(16, 7)};
    atlas.put({"design", "0"}, &infos, &images);
    qiv::PixelBufferPool buffers;
    // The kept buffer is twice the needed size and filled with 0xAB. A match with the original
    // pixels proves unpack overwrote and resized it.
    std::vector<uint8_t> stale(2 * images[0].samples.size(), 0xAB);
    const uint8_t* staleData = stale.data();
    buffers.giveBack(std::move(stale));

    std::vector<Placement> readInfos;
    std::vector<Image> readImages;
    // find returns an Entry that tests false on a miss and is passed on to unpack.
    const Atlas::Entry entry = atlas.find({"design", "0"});
    ASSERT_TRUE(entry);
    ASSERT_EQ(0, Atlas::unpack(*entry, &readInfos, &readImages, true, &buffers));
    ASSERT_EQ(1u, readImages.size());
    EXPECT_EQ(images[0], readImages[0]);
    // The restored samples reuse the pool's buffer, which leaves the pool holding no bytes.
    EXPECT_EQ(readImages[0].samples.data(), staleData) << "the kept buffer was not used";
    EXPECT_EQ(0u, buffers.keptBytes());
}

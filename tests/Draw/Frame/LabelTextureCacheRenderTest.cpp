#include <gtest/gtest.h>

#include <string>

#include "GLTestContext.h"
#include "LabelTextureCache.h"
#include "TextureManager.h"

namespace {

using qiv::AtlasImage;
using qiv::LabelTextureCache;
using qiv::TextureCache;
using qiv::TextureManager;

// A 2 x 2 luminance atlas image.
AtlasImage smallImage() {
    AtlasImage image;
    image.width = 2;
    image.height = 2;
    image.samplesPerPixel = 1;
    image.samples.assign(4, 200);
    return image;
}

// The label textures of a tile's atlas images, the way a frame makes them.
class LabelTextureCacheTest : public GLTest {
protected:
    void makeTile(const std::string& tileKey, size_t images) {
        m_cache.setImageCount(tileKey, images);
        for (size_t index = 0; index < images; ++index) {
            EXPECT_NE(m_cache.texture(tileKey, smallImage(), index), 0u);
        }
    }
    // Whether the texture manager still holds the texture of a tile's image.
    bool held(const std::string& tileKey, size_t index) {
        return m_textures.findTextTexture(TextureManager::textTextureKey(tileKey, index)) != 0;
    }

    TextureManager m_textures;
    LabelTextureCache m_cache{m_textures};
};

// The cache answers for a tile from its own keys: they must leave in the
// order the GL textures leave, or a frame would go without pixels it needs.
TEST_F(LabelTextureCacheTest, ATileCountsAsCachedUntilItsLeastRecentlyUsedTextureLeaves) {
    makeTile("near", 1);
    makeTile("far", 1);
    makeTile("near", 1);
    makeTile("other", TextureCache::kCapacity - 1);

    EXPECT_TRUE(m_cache.hasTextures("near"));
    EXPECT_TRUE(held("near", 0));
    EXPECT_FALSE(m_cache.hasTextures("far"));
    EXPECT_FALSE(held("far", 0));
    EXPECT_FALSE(m_cache.hasTextures("unseen"));
}

TEST_F(LabelTextureCacheTest, AReservedFrameKeepsEveryTextureAndAClearDropsThemAll) {
    const size_t frameImages = TextureCache::kCapacity + 10;
    m_cache.reserve(frameImages);
    makeTile("dense", frameImages);
    EXPECT_TRUE(m_cache.hasTextures("dense"));
    EXPECT_TRUE(held("dense", 0));

    m_cache.clear();
    EXPECT_FALSE(m_cache.hasTextures("dense"));
    EXPECT_FALSE(held("dense", frameImages - 1));
}

}  // namespace

/*
 * Tests of TextureManager against a live GL context. Uploads of each sample format are drawn
 * through the textured polygon shader and read back. The text texture cache is checked for
 * least-recently-used eviction and clearing, icon atlases for their records, units, refusals and
 * unit limit, and the manager for deleting what it owns when destroyed. Textures are made through
 * the manager, and glIsTexture tells live names from deleted ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "IconSetFixture.h"
#include "ProgramDrawing.h"
#include "ShaderController.h"
#include "TextureManager.h"

using namespace qiv;
using iconset::Atlas;
using iconset::iconSet;

namespace {

using RGBA = GLTestContext::RGBA;

// Deleted names answer false, which is how each test checks that the manager released a texture.
bool isTexture(GLuint name) {
    return glIsTexture(name) == GL_TRUE;
}

class TextureManagerTest : public GLTest {
protected:
    TextureManager m_textures;
};

// Samples per pixel of the uploaded image, and the alpha handed to drawing::cover.
struct UploadCase {
    int samplesPerPixel;
    float alpha;
};

// The colour a texel of the given samples shows, scaled by alpha.
RGBA expectedColour(const unsigned char* s, int samplesPerPixel, float alpha) {
    // One sample is opaque grey, two are grey with alpha, three are opaque RGB, and four or any
    // other count are read as RGBA.
    RGBA colour;
    switch (samplesPerPixel) {
        case 1:
            colour = {s[0], s[0], s[0], 255};
            break;
        case 2:
            colour = {s[0], s[0], s[0], s[1]};
            break;
        case 3:
            colour = {s[0], s[1], s[2], 255};
            break;
        default:
            colour = {s[0], s[1], s[2], s[3]};
            break;
    }
    // Alpha scales every component, alpha included, and rounds: 205 at alpha 0.5 gives
    // lround(102.5) = 103.
    for (auto& component : colour) component = static_cast<uint8_t>(std::lround(component * alpha));
    return colour;
}

}  // namespace

TEST_F(TextureManagerTest, UploadedImagesOfEveryFormatSampleBackTheirTexels) {
    // Sample counts of 0 and 5 both map to GL_RGBA.
    EXPECT_EQ(TextureManager::convertColorChannel(0), static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(TextureManager::convertColorChannel(5), static_cast<GLenum>(GL_RGBA));
    ShaderController programs;
    auto shader = std::dynamic_pointer_cast<TexturedPolygonShader>(
        programs.getShaderProgram(TEXTURED_POLYGON_OBJECT));
    ASSERT_NE(shader, nullptr);

    // 3 x 2 texels: rows of 3, 6 or 9 bytes are not 4-byte aligned.
    const int width = 3, height = 2;
    // Four formats at full alpha, then RGBA again at half alpha.
    for (const UploadCase& upload : {UploadCase{1, 1}, UploadCase{2, 1}, UploadCase{3, 1},
                                     UploadCase{4, 1}, UploadCase{4, 0.5f}}) {
        SCOPED_TRACE(testing::Message()
                     << upload.samplesPerPixel << " samples, alpha " << upload.alpha);
        std::vector<unsigned char> pixels;
        for (int texel = 0; texel < width * height; ++texel) {
            for (int sample = 0; sample < upload.samplesPerPixel; ++sample) {
                // Texel 5, sample 3 gives 235, the largest value, so every sample fits a byte and
                // no two texels are alike.
                pixels.push_back(static_cast<unsigned char>(40 * texel + 10 * sample + 5));
            }
        }
        const GLuint texture = m_textures.createTextTexture(
            pixels.data(), width, height,
            TextureManager::convertColorChannel(upload.samplesPerPixel));
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The texture is drawn with the shader at the case's alpha over the frame just cleared to
        // transparent black.
        drawing::cover(*shader, texture, upload.alpha);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                // Row 0 of the image lies at texture coordinate 0: the bottom.
                const int x = static_cast<int>((column + 0.5) / width * kWidth);
                // Each texel is read at the centre of its screen cell; with two rows, row 0 is
                // read at y = 0.75 * kHeight.
                const int y = static_cast<int>(kHeight - (row + 0.5) / height * kHeight);
                const RGBA expected =
                    expectedColour(&pixels[(row * width + column) * upload.samplesPerPixel],
                                   upload.samplesPerPixel, upload.alpha);
                const RGBA seen = gl().readPixel(x, y);
                for (int c = 0; c < 4; ++c) {
                    // A tolerance of 2 allows for rounding in sampling and blending.
                    EXPECT_NEAR(seen[c], expected[c], 2)
                        << "texel " << column << "," << row << " component " << c;
                }
            }
        }
        m_textures.deleteTexture(texture);
        // The name must be gone once deleteTexture returns, before the next case uploads again.
        EXPECT_FALSE(isTexture(texture));
    }
    // Any GL error raised anywhere in the loop fails the test here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureManagerTest, TextCacheKeepsTheFiftyMostRecentTextures) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    std::vector<GLuint> names;
    // Fills the cache to kCapacity with keys that differ only in their number.
    for (int i = 0; i < TextureCache::kCapacity; ++i) {
        names.push_back(m_textures.cacheTextTexture(TextureManager::textTextureKey("0123", i),
                                                    pixel, 1, 1, GL_RGBA));
    }
    // A hit answers the cached name without reading pixels and makes the entry
    // the most recent, so the 51st key evicts the second one.
    EXPECT_EQ(m_textures.cacheTextTexture(TextureManager::textTextureKey("0123", 0), nullptr, 1, 1,
                                          GL_RGBA),
              names[0]);
    // Key 50 is the first key beyond capacity, so it must evict one entry.
    const GLuint newest = m_textures.cacheTextTexture(TextureManager::textTextureKey("0123", 50),
                                                      pixel, 1, 1, GL_RGBA);
    EXPECT_TRUE(isTexture(newest));
    EXPECT_TRUE(isTexture(names[0]));
    // names[0] was refreshed by the hit, which leaves names[1] as the oldest.
    EXPECT_FALSE(isTexture(names[1])) << "least recently used texture must be deleted";
    for (int i = 2; i < TextureCache::kCapacity; ++i) EXPECT_TRUE(isTexture(names[i])) << i;

    // Clearing deletes every cached name, the newest included.
    m_textures.clearTextTextureCache();
    for (GLuint name : names) EXPECT_FALSE(isTexture(name));
    EXPECT_FALSE(isTexture(newest));
    // After clearing, the cache fills again from the pixels.
    const GLuint again = m_textures.cacheTextTexture(TextureManager::textTextureKey("0123", 0),
                                                     pixel, 1, 1, GL_RGBA);
    EXPECT_TRUE(isTexture(again));
}

TEST_F(TextureManagerTest, IconAtlasesGiveEachIconItsSpriteSquare) {
    // Three atlases: the first lists icon 157 twice, and the second has one sample per pixel.
    const auto set = iconSet({
        {256, 256, {{157, 100, 50, 30, 10}, {12, 0, 0, 20, 40}, {157, 1, 1, 5, 5}}},
        {64, 64, {{500, 8, 8, 16, 16}}, 1},
        {4, 4, {{900, 0, 0, 2, 2}}},
    });
    ASSERT_TRUE(m_textures.createIconAtlasTexture(set.get()));
    const std::vector<GLuint> atlases = m_textures.getIconTextures();
    ASSERT_EQ(atlases.size(), 3u);
    for (GLuint atlas : atlases) EXPECT_TRUE(isTexture(atlas));

    // The sprite square's side is the larger of the icon's width and height times the square root
    // of two. For 30 x 10 at 100, 50 the offsets are (100 - 6.21) / 256 = 0.366 and (50 - 16.21) /
    // 256 = 0.132.
    const double side = 30 * std::sqrt(2.0);                         // 42.426...
    const textureInfo wide = m_textures.getTextureInformation(157);  // the first 157 wins
    EXPECT_EQ(wide.texture, static_cast<int>(atlases[0]));
    // The unit is GL_TEXTURE0 plus the atlas's index in the set.
    EXPECT_EQ(wide.unit, GL_TEXTURE0);
    EXPECT_FLOAT_EQ(wide.offsetU, static_cast<float>((100 - (side - 30) / 2) / 256));
    EXPECT_FLOAT_EQ(wide.offsetV, static_cast<float>((50 - (side - 10) / 2) / 256));
    EXPECT_FLOAT_EQ(wide.sizeU, static_cast<float>(side / 256));
    EXPECT_FLOAT_EQ(wide.sizeV, static_cast<float>(side / 256));
    EXPECT_FLOAT_EQ(wide.iconSize, static_cast<float>(side));
    EXPECT_FLOAT_EQ(wide.atlasSize, 256.0f);
    // Aspect is height over width, so 10 / 30 here and 40 / 20 for icon 12.
    EXPECT_FLOAT_EQ(wide.aspect, 1.0f / 3.0f);

    const textureInfo tall = m_textures.getTextureInformation(12);
    EXPECT_FLOAT_EQ(tall.iconSize, static_cast<float>(40 * std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(tall.aspect, 2.0f);

    EXPECT_EQ(m_textures.getTextureInformation(500).texture, static_cast<int>(atlases[1]));
    EXPECT_EQ(m_textures.getTextureInformation(500).unit, GL_TEXTURE1);
    EXPECT_EQ(m_textures.getTextureInformation(900).unit, GL_TEXTURE2);
    // Four records, because the second 157 adds none.
    EXPECT_EQ(m_textures.getTextureInformationMap().size(), 4u);

    // An unknown number gets a default record whose texture is -1.
    textureInfo unknown;
    unknown.texture = -1;
    EXPECT_EQ(m_textures.getTextureInformation(4242), unknown);

    // Deleting the atlases also drops their records.
    m_textures.deleteIconTextures();
    for (GLuint atlas : atlases) EXPECT_FALSE(isTexture(atlas));
    EXPECT_EQ(m_textures.getTextureInformation(157).texture, -1);
}

// The atlas that must be refused is first an 8 x 4 image and then one whose pixels are a byte
// short. Refusal returns false and keeps only the atlas before it, so neither the refused icon nor
// the later one is known.
TEST_F(TextureManagerTest, RefusedAtlasStopsTheWalkAndKeepsEarlierAtlases) {
    const Atlas good = {8, 8, {{1, 0, 0, 4, 4}}};
    const Atlas later = {8, 8, {{3, 0, 0, 4, 4}}};
    Atlas shortPixels = {8, 8, {{2, 0, 0, 4, 4}}};
    shortPixels.shortPixels = true;
    for (const Atlas& refused : {Atlas{8, 4, {{2, 0, 0, 4, 4}}}, shortPixels}) {
        // The short set skips the round trip because the decoder would refuse it.
        const auto set = iconSet({good, refused, later}, !refused.shortPixels);
        EXPECT_FALSE(m_textures.createIconAtlasTexture(set.get()));
        EXPECT_EQ(m_textures.getIconTextures().size(), 1u);
        EXPECT_NE(m_textures.getTextureInformation(1).texture, -1);
        EXPECT_EQ(m_textures.getTextureInformation(2).texture, -1);
        EXPECT_EQ(m_textures.getTextureInformation(3).texture, -1);
    }
}

// One more 1 x 1 atlas than there are image units; atlas i holds icon i.
TEST_F(TextureManagerTest, AtlasesBeyondTheImageUnitsAreDropped) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    std::vector<Atlas> atlases;
    for (int i = 0; i <= units; ++i)
        atlases.push_back({1, 1, {{static_cast<uint16_t>(i), 0, 0, 1, 1}}});
    ASSERT_TRUE(m_textures.createIconAtlasTexture(iconSet(atlases).get()));
    // Only as many atlases as there are units are kept, so icon units - 1 is the last one known.
    EXPECT_EQ(m_textures.getIconTextures().size(), static_cast<size_t>(units));
    EXPECT_NE(m_textures.getTextureInformation(static_cast<unsigned>(units - 1)).texture, -1);
    EXPECT_EQ(m_textures.getTextureInformation(static_cast<unsigned>(units)).texture, -1);
}

// When the manager goes out of scope, its atlas textures and cached text textures must all be
// deleted.
TEST_F(GLTest, TextureManagerDeletesItsTexturesWhenDestroyed) {
    const unsigned char pixel[4] = {9, 9, 9, 9};
    const auto set = iconSet({{2, 2, {{7, 0, 0, 1, 1}}}});
    std::vector<GLuint> owned;
    {
        TextureManager textures;
        ASSERT_TRUE(textures.createIconAtlasTexture(set.get()));
        owned = textures.getIconTextures();
        // A plain string works as the cache key here, without textTextureKey.
        owned.push_back(textures.cacheTextTexture("tile", pixel, 1, 1, GL_RGBA));
    }
    for (GLuint name : owned) EXPECT_FALSE(isTexture(name)) << name;
}

/*
 * Tests GlyphCache, a byte-limited store of shared glyph images keyed by face, font path, size and
 * character, which evicts the least recently used entries. It also tests FontChar's shared cache
 * behind getGlyph. The first tests use private caches with synthetic glyphs. A later test draws
 * label plates with the cache off, empty and filled, and requires the same pixels each time. The
 * last checks that a repeated key yields the very same image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FontChar.h"
#include "GlyphCache.h"
#include "GlyphTestSupport.h"

namespace {

using glyphs::LABEL_FONT;
using glyphs::rgba;

// Fills only the coverage; its byte count sets the glyph's weight against the limit.
std::shared_ptr<const GlyphImage> glyphOf(size_t coverageBytes) {
    auto glyph = std::make_shared<GlyphImage>();
    glyph->coverage.assign(coverageBytes, 7);
    return glyph;
}

// A key with a null face and the label font; the size defaults to 24.
GlyphCache::Key keyOf(wchar_t ch, double size = 24) { return GlyphCache::Key{nullptr, LABEL_FONT, size, ch}; }

TEST(GlyphCacheTest, KeepsTheMostRecentGlyphsWithinItsByteLimit) {
    // The probe measures what the cache charges for one 1000-byte glyph, so the limit holds
    // exactly three whatever the per-entry overhead.
    GlyphCache probe;
    probe.put(keyOf(L'a'), glyphOf(1000));
    const size_t oneGlyph = probe.bytes();
    GlyphCache cache(3 * oneGlyph);
    for (wchar_t ch : {L'a', L'b', L'c'}) cache.put(keyOf(ch), glyphOf(1000));
    // A find makes 'a' the most recent, which leaves 'b' the oldest when 'd' arrives.
    ASSERT_NE(cache.find(keyOf(L'a')), nullptr);  // now the most recent
    cache.put(keyOf(L'd'), glyphOf(1000));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_LE(cache.bytes(), cache.limit());
    EXPECT_EQ(cache.find(keyOf(L'b')), nullptr) << "the least recently used goes first";
    for (wchar_t ch : {L'a', L'c', L'd'}) EXPECT_NE(cache.find(keyOf(ch)), nullptr) << static_cast<char>(ch);

    // Lowering the limit evicts at once down to what fits, keeping only 'd', the most recent.
    cache.setLimit(oneGlyph);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(keyOf(L'd')), nullptr);
    // A glyph larger than the whole limit is refused without evicting 'd', so the byte count stays
    // at one glyph.
    cache.put(keyOf(L'e'), glyphOf(10 * oneGlyph));
    EXPECT_EQ(cache.find(keyOf(L'e')), nullptr) << "a glyph beyond the whole limit is not kept";
    EXPECT_EQ(cache.bytes(), oneGlyph);
}

// Every key field must match: another size, another font path, or a non-null face pointer (here
// just the cache's address) each misses.
TEST(GlyphCacheTest, TellsSizesFacesAndFontsApart) {
    GlyphCache cache;
    cache.put(keyOf(L'a', 24), glyphOf(10));
    EXPECT_EQ(cache.find(keyOf(L'a', 25)), nullptr);
    EXPECT_EQ(cache.find(GlyphCache::Key{nullptr, glyphs::FALLBACK_FONT, 24, L'a'}), nullptr);
    EXPECT_EQ(cache.find(GlyphCache::Key{reinterpret_cast<FT_Face>(&cache), LABEL_FONT, 24, L'a'}), nullptr);
    const std::shared_ptr<const GlyphImage> held = cache.find(keyOf(L'a', 24));
    ASSERT_NE(held, nullptr);
    cache.clear();
    // The shared pointer keeps the image alive after clear() drops the cache's reference.
    EXPECT_EQ(held->coverage.size(), 10u) << "a glyph handed out outlives its eviction";
}

// Plates with a halo and on a framed plate, horizontal and vertical.
std::vector<std::vector<uint8_t>> drawPlates() {
    // Even texts are horizontal on a framed, rounded plate. Odd texts are vertical with only the
    // halo. The texts mix scripts, and one has a line break.
    const std::vector<std::string> texts = {"東京駅", "Shinjuku", "渋谷\n駅", "Ag"};
    std::vector<std::vector<uint8_t>> plates;
    for (size_t i = 0; i < texts.size(); ++i) {
        glyphs::Style style;
        style.vertical = static_cast<uint8_t>(i % 2);
        style.rimWidth = 2;
        style.rimColor = rgba(255, 255, 255, 255);
        if (i % 2 == 0) {
            style.plate = rgba(30, 60, 160, 255);
            style.margin = std::make_pair(uint16_t{4}, uint16_t{2});
            style.radius = 4.0f;
            style.lineWidth = 1.0f;
            style.lineColor = rgba(255, 255, 255, 255);
        }
        plates.push_back(platePixels(style, texts[i]));
    }
    return plates;
}

// A limit of 0 stores nothing (cacheBytes stays 0), so the first drawing renders every glyph
// afresh as the baseline. The second fills the cache and the third reads from it.
TEST(GlyphCacheTest, PlatesFromCachedGlyphsMatchPlatesFromFreshlyRenderedOnes) {
    FontChar::setCacheLimit(0);
    const std::vector<std::vector<uint8_t>> fresh = drawPlates();
    EXPECT_EQ(FontChar::cacheBytes(), 0u);
    FontChar::setCacheLimit(GlyphCache::DEFAULT_LIMIT_BYTES);
    const std::vector<std::vector<uint8_t>> cold = drawPlates();
    EXPECT_GT(FontChar::cacheBytes(), 0u);
    const std::vector<std::vector<uint8_t>> warm = drawPlates();
    EXPECT_EQ(cold, fresh);
    EXPECT_EQ(warm, fresh);
}

TEST(GlyphCacheTest, AGlyphComesFromTheCacheOnceRendered) {
    // The same key returns the same shared pointer, while size 32 is a separate entry.
    const std::shared_ptr<const GlyphImage> first = FontChar::getGlyph(nullptr, LABEL_FONT, 31, L'京');
    const std::shared_ptr<const GlyphImage> second = FontChar::getGlyph(nullptr, LABEL_FONT, 31, L'京');
    EXPECT_EQ(first, second);
    ASSERT_GT(first->height, 0);
    // The coverage buffer holds stride * height bytes.
    EXPECT_EQ(first->coverage.size(), static_cast<size_t>(first->stride) * first->height);
    EXPECT_NE(FontChar::getGlyph(nullptr, LABEL_FONT, 32, L'京'), first);
}

}  // namespace

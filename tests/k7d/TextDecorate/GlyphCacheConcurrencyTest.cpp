#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "FontChar.h"
#include "GlyphCache.h"
#include "GlyphTestSupport.h"

namespace {

// Threads asking for glyphs while a cache too small for them all keeps
// evicting: each glyph a thread holds stays whole, and every thread sees the
// same glyph for the same character.
TEST(GlyphCacheConcurrencyTest, GlyphsStayWholeWhileOtherThreadsEvictThem) {
    const wchar_t characters[] = {L'東', L'京', L'A', L'g', L'駅', L'7', L'池', L'袋'};
    std::vector<std::shared_ptr<const GlyphImage>> expected;
    for (wchar_t ch : characters) expected.push_back(FontChar::getGlyph(nullptr, glyphs::LABEL_FONT, 20, ch));
    FontChar::setCacheLimit(expected.front()->coverage.size() * 2);

    constexpr int kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 20; ++round) {
                for (size_t i = 0; i < expected.size(); ++i) {
                    const auto glyph = FontChar::getGlyph(nullptr, glyphs::LABEL_FONT, 20, characters[(i + t) % 8]);
                    const auto& reference = expected[(i + t) % 8];
                    if (glyph->coverage != reference->coverage || glyph->width != reference->width) ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    FontChar::setCacheLimit(GlyphCache::DEFAULT_LIMIT_BYTES);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace

/*
 * Tests TileContainer. encode puts tile records one after another under a single ctg header and
 * refuses anything that is not exactly one tile record. isTileRecord makes the same judgement on
 * its own. quadKeyOf reads a tile's key and gives an empty string when there is none. Encoded
 * bodies are checked by parsing them back with K7DataCtg.
 */
#include "K7DataCtg.h"
#include "SampleTiles.h"
#include "TileContainer.h"

#include <gtest/gtest.h>

using namespace tolkmaps::service;

namespace {

TEST(TileContainerTest, NoTilesGiveTheEmptyContainer) {
    // The expected value is built with an explicit length of four, so the trailing NUL byte is
    // part of the comparison.
    EXPECT_EQ(TileContainer::encode({}), std::string("ctg\0", 4));
}

TEST(TileContainerTest, TilesAreCarriedUnchangedUnderOneHeader) {
    // A short container (content up to 254 bytes) and a long one.
    for (int lines : {0, 6}) {
        const std::vector<std::string> tiles{SampleTiles::tile("0", lines, 4), SampleTiles::tile("1", lines, 4)};
        const std::string body = TileContainer::encode({tiles[0], tiles[1]});
        const size_t content = tiles[0].size() + tiles[1].size();
        // The header is 4 bytes while the content fits in 254 bytes and 8 bytes above that. Zero
        // lines per tile gives the short form and six lines the long form.
        const size_t header = content > 254 ? 8 : 4;
        ASSERT_EQ(body.size(), header + content);
        EXPECT_EQ(body.substr(header), tiles[0] + tiles[1]);
        K7DataCtg decoded;
        // The parse must succeed within exactly the encoded length and find both tiles as
        // children.
        ASSERT_TRUE(decoded.setBinaryBounded(body.data(), body.size()));
        ASSERT_EQ(decoded.getContents().size(), 2u);
        EXPECT_EQ(TileContainer::quadKeyOf(tiles[1]), "1");
    }
}

TEST(TileContainerTest, RefusesWhatIsNotExactlyOneCtgRecord) {
    const std::string tile = SampleTiles::tile("2", 1, 3);
    std::string otherTag = tile;
    otherTag[0] = 'x';
    // The inputs are an empty string, the bare tag, a tile cut by one byte, a tile with one extra
    // byte, and a tile whose first tag byte is changed.
    const std::vector<std::string> bad{"", "ctg", tile.substr(0, tile.size() - 1), tile + "x", otherTag};
    for (const std::string& record : bad) {
        EXPECT_FALSE(TileContainer::isTileRecord(record)) << record.size();
        EXPECT_THROW(TileContainer::encode({record}), std::invalid_argument) << record.size();
    }
    EXPECT_TRUE(TileContainer::isTileRecord(tile));
}

TEST(TileContainerTest, QuadKeyIsReadFromTheTilesHeaderGroup) {
    EXPECT_EQ(TileContainer::quadKeyOf(SampleTiles::tile("0123", 1, 2)), "0123");
    EXPECT_EQ(TileContainer::quadKeyOf(SampleTiles::group("no tile")), "");
    // A truncated key record yields an empty key rather than an exception.
    EXPECT_EQ(TileContainer::quadKeyOf(std::string("ctg\x05qak", 7)), "");
}

}  // namespace

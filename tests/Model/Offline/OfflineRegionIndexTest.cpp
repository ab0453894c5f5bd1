/*
 * Saves lists of offline regions to a tab-separated index file and loads them back, checking that
 * every field survives the round trip, including names holding tabs, line breaks, a percent sign
 * or nothing. `sampleRegion` fills every field, so any field dropped or altered in writing or
 * reading breaks the equality check. The second test appends damaged lines after a good one and
 * expects `load` to keep only the good one. It also expects a file with foreign content, or no
 * file at all, to load as an empty list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "OfflineRegionIndex.h"
#include "ScratchDirectory.h"

using qiv::OfflineRegion;
using qiv::OfflineRegionIndex;
using qiv::OfflineRegionState;

namespace {

// Every region shares the same box, levels and counts; only the id, name and state differ between
// the regions of a test.
OfflineRegion sampleRegion(int64_t id, const std::string& name, OfflineRegionState state) {
    OfflineRegion region;
    region.id = id;
    region.definition.name = name;
    region.definition.designName = "night";
    region.definition.southWest = qiv::LatLng(-34.9538, -56.2801);
    region.definition.northEast = qiv::LatLng(-34.8011, -56.0212);
    region.definition.minLevel = 12;
    region.definition.maxLevel = 16;
    region.dataVersion = "20260102";
    region.tilesDone = 100;
    region.tilesTotal = 1234;
    // Five billion is above 2^32 (4294967296), so the byte count must be written and read back as
    // a 64-bit value.
    region.bytes = 5000000000ull;
    region.state = state;
    return region;
}

}  // namespace

TEST(OfflineRegionIndexTest, RegionsReadBackExactlyInAFolderMadeForThem) {
    ScratchDirectory dir;
    // The index sits two folders below the scratch directory, and nothing creates them before
    // `save`, so `save` has to make them.
    const OfflineRegionIndex index(dir.file("offline/deeper/regions.tsv"));
    const std::vector<OfflineRegion> regions = {
        sampleRegion(1, "Montevideo", OfflineRegionState::Downloading),
        sampleRegion(7, "tab\there, line\nthere, 100% sure", OfflineRegionState::Outdated),
        sampleRegion(9, "", OfflineRegionState::Canceled),
    };
    ASSERT_TRUE(index.save(regions));
    EXPECT_EQ(regions, index.load());
    // Saving an empty list must replace the earlier contents, not leave them in place.
    ASSERT_TRUE(index.save({}));
    EXPECT_TRUE(index.load().empty());
}

TEST(OfflineRegionIndexTest, DamagedLinesAreSkippedAndTheRestKept) {
    ScratchDirectory dir;
    const OfflineRegionIndex index(dir.file("regions.tsv"));
    ASSERT_TRUE(index.save({sampleRegion(1, "kept", OfflineRegionState::Done)}));
    {
        std::ofstream file(index.file(), std::ios::app);
        // Each appended line breaks the format in one way, so each is rejected for its own reason
        // while the first region, saved before them, is still read.
        file << "2\tdone\t12\n";                                      // cut short
        file << "3\tflying\t12\t16\t0\t0\t1\t1\t0\t1\t0\tv\tn\td\n";  // unknown state
        file << "4\tdone\t12\t16\t0\t0\t1\t1\t5\t1\t0\tv\tn\td\n";    // more done than total
    }
    const std::vector<OfflineRegion> read = index.load();
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ("kept", read[0].definition.name);

    // The whole file is replaced by one line that is not a region record.
    std::ofstream(index.file(), std::ios::trunc) << "some other file\n";
    EXPECT_TRUE(index.load().empty());
    EXPECT_TRUE(OfflineRegionIndex(dir.file("missing.tsv")).load().empty());
}

// The bounds an OpenStreetMap PBF file declares in its header: read from a
// real extract, absent from a header without them, and damaged or cut-off
// files refused instead of read past their end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OsmExtracts.h"
#include "PbfBounds.h"
#include "ScratchDirectory.h"
#include "SourceError.h"
#include "TilerTestRun.h"

using namespace tolkmaps::tiler;

TEST(PbfBoundsTest, ARealExtractGivesTheBoxItWasCutTo) {
    const std::string monaco = osmExtract("monaco");
    if (!std::filesystem::exists(monaco)) GTEST_SKIP() << "no extract at " << monaco;
    const auto bounds = PbfBounds::read(monaco);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->west, 7.349, 1e-9);
    EXPECT_NEAR(bounds->south, 43.71, 1e-9);
    EXPECT_NEAR(bounds->east, 7.491, 1e-9);
    EXPECT_NEAR(bounds->north, 43.77, 1e-9);
}

TEST(PbfBoundsTest, HeaderBlocksWithoutBoundsOrWithDamagedOnes) {
    // Field 4, required feature "OsmSchema-V0.6", and no field 1 (the box).
    const std::string noBox = std::string("\x22\x0e", 2) + "OsmSchema-V0.6";
    EXPECT_FALSE(PbfBounds::ofHeaderBlock(noBox));
    // A box field that claims 40 bytes of which 2 follow.
    EXPECT_THROW(PbfBounds::ofHeaderBlock(std::string("\x0a\x28\x08\x01", 4)), SourceError);
    // A box whose left lies east of its right is no box.
    const std::string backwards = std::string("\x0a\x04\x08\x04\x10\x02", 6);
    EXPECT_FALSE(PbfBounds::ofHeaderBlock(backwards));
}

TEST(PbfBoundsTest, DamagedFilesAreRefused) {
    const std::string monaco = osmExtract("monaco");
    if (!std::filesystem::exists(monaco)) GTEST_SKIP() << "no extract at " << monaco;
    const std::string whole = TilerTestRun::fileBytes(monaco);
    struct Damaged {
        const char* what;
        std::string bytes;
    };
    const Damaged files[] = {
        {"empty", ""},
        {"text", "<?xml version='1.0'?><osm></osm>"},
        {"cut inside the blob header", whole.substr(0, 10)},
        {"cut inside the header blob", whole.substr(0, 40)},
    };
    ScratchDirectory scratch;
    for (const Damaged& file : files) {
        SCOPED_TRACE(file.what);
        const std::string path = scratch.file("damaged.osm.pbf");
        std::ofstream(path, std::ios::binary) << file.bytes;
        EXPECT_THROW(PbfBounds::read(path), SourceError);
    }
    EXPECT_THROW(PbfBounds::read(scratch.file("missing.osm.pbf")), SourceError);
}

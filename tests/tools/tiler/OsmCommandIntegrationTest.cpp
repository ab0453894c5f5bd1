// `tolkmaps-tiler --osm` on a real extract (Monaco): the built-in profile
// writes a store with the OpenStreetMap attribution and every tile over the
// extract's bounds; an input that is no extract or a recipe given as well is
// refused without a store.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "OsmExtracts.h"
#include "OsmProfile.h"
#include "ScratchDirectory.h"
#include "TileGrid.h"
#include "TileStore.h"
#include "WorldProjection.h"

using namespace tolkmaps::tiler;

namespace {

// The tiler's exit status with `arguments` (shell words).
int runTiler(const std::string& arguments) {
    const std::string command = std::string(TOLKMAPS_BINARY_DIR) +
                                "/tools/tiler/tolkmaps-tiler --quiet " + arguments +
                                " >/dev/null 2>&1";
    // std::system returns a wait status, not the exit code, so a tiler killed by a signal gives -1
    // and cannot pass for a refusal with status 1 or 2.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OsmCommandIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test here needs the real extract, so without it every test is skipped rather than
        // failed.
        if (!std::filesystem::exists(m_monaco)) GTEST_SKIP() << "no extract at " << m_monaco;
    }

    const std::string m_monaco = osmExtract("monaco");
    ScratchDirectory m_scratch;
};

}  // namespace

TEST_F(OsmCommandIntegrationTest, AnExtractBecomesAStoreOverItsBounds) {
    const std::string store = m_scratch.file("monaco.sqlite");
    ASSERT_EQ(runTiler("--osm " + m_monaco + " " + store), 0);
    const tolkmaps::service::TileStore tiles(store, tolkmaps::service::TileStore::Mode::ReadOnly);
    EXPECT_EQ(tiles.serviceId(), "osm");
    EXPECT_NE(tiles.attribution().find(OsmProfile::ATTRIBUTION), std::string::npos)
        << tiles.attribution();
    // Monaco's header box: 7.349 to 7.491 east, 43.71 to 43.77 north.
    const int kLevel = 16;
    // These are the keys of the level-16 tiles that hold the south-west and north-east corners of
    // the header box, and their boxes bound the scan below.
    const std::string southWest =
        TileGrid::keyAt(kLevel, WorldProjection::x(7.349), WorldProjection::y(43.71));
    const std::string northEast =
        TileGrid::keyAt(kLevel, WorldProjection::x(7.491), WorldProjection::y(43.77));
    const WorldBox from = TileGrid::box(southWest);
    const WorldBox to = TileGrid::box(northEast);
    const double side = TileGrid::side(kLevel);
    int missing = 0;
    int count = 0;
    // Sampling starts half a tile inside the south-west tile and steps one tile side at a time, so
    // every point sits in the middle of a tile and keyAt never lands on an edge between two tiles.
    for (double x = from.west + side / 2; x < to.east; x += side) {
        for (double y = from.south + side / 2; y < to.north; y += side) {
            ++count;
            if (!tiles.tile(TileGrid::keyAt(kLevel, x, y))) ++missing;
        }
    }
    // This guards against a scan that finds no tiles and so reports none missing.
    EXPECT_GT(count, 100);
    EXPECT_EQ(missing, 0) << "of " << count << " level-" << kLevel << " tiles over the bounds";
}

TEST_F(OsmCommandIntegrationTest, WhatIsNoExtractIsRefusedWithoutAStore) {
    const std::string store = m_scratch.file("refused.sqlite");
    const std::string text = m_scratch.file("text.osm.pbf");
    // The file holds XML text under a .pbf name, so the tiler must read the bytes to refuse it,
    // not just look at the extension.
    std::FILE* file = std::fopen(text.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<osm></osm>\n", file);
    std::fclose(file);
    struct Refusal {
        const char* what;
        std::string arguments;
        int status;
    };
    // A bad input file is expected to give status 1, and a wrong set of arguments status 2.
    const Refusal refusals[] = {
        {"not a PBF file", "--osm " + text + " " + store, 1},
        {"a file that is not there", "--osm " + m_scratch.file("none.osm.pbf") + " " + store, 1},
        {"a recipe as well", "--osm " + m_monaco + " recipe.json " + store, 2},
        {"no store", "--osm " + m_monaco, 2},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(runTiler(refusal.arguments), refusal.status);
        // All the cases share one store path, so a store left behind by one case also fails every
        // case after it.
        EXPECT_FALSE(std::filesystem::exists(store));
    }
}

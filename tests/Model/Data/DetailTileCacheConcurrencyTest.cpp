/*
 * Stress-tests DetailTileCache from four threads. Each loaded tile's only child is a K7DataQak
 * holding the key it was built for, so a tile filed under the wrong key shows up as a mismatched
 * header. The capacity of 4 is below the 7 distinct keys, so evictions keep happening while the
 * threads ask.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DetailTileCache.h"
#include "K7DataCtg.h"
#include "K7DataQak.h"

namespace {

using qiv::DetailTileCache;

// Frames on several threads ask for overlapping keys of a small cache while
// its worker reads and evicts; every tile handed out names its own key.
TEST(DetailTileCacheConcurrencyTest, ThreadsShareTilesWhileTheWorkerReplacesThem) {
    DetailTileCache cache(
        [](const std::vector<std::string>& keys) {
            std::map<std::string, K7DataCtg*> tiles;
            for (const std::string& key : keys) {
                auto* header = new K7DataQak();
                header->editContents() = key;
                auto* tile = new K7DataCtg();
                tile->addContents(header);
                tiles[key] = tile;
            }
            return tiles;
        },
        4);
    std::vector<std::thread> frames;
    for (int thread = 0; thread < 4; ++thread) {
        frames.emplace_back([&cache, thread] {
            for (int frame = 0; frame < 300; ++frame) {
                // The two keys step through 0..6 at different strides per thread, so threads
                // overlap; at frame 0 both keys equal the thread number.
                const std::vector<std::string> keys = {std::to_string((frame + thread) % 7),
                                                       std::to_string((frame * 3 + thread) % 7)};
                bool pending = false;
                // pending is ignored; only tiles already returned are checked, so early frames may
                // check nothing.
                for (const auto& [key, tile] : cache.get(keys, &pending)) {
                    auto* header = dynamic_cast<K7DataQak*>(tile->getContents().front());
                    ASSERT_NE(header, nullptr);
                    EXPECT_EQ(header->getContents(), key);
                }
            }
        });
    }
    for (std::thread& frame : frames) frame.join();
}

}  // namespace

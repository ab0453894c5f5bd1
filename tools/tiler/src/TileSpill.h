#ifndef TOLKMAPS_TILER_TILESPILL_H
#define TOLKMAPS_TILER_TILESPILL_H

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TileContent.h"

namespace tolkmaps::tiler {

// Tile contents that do not fit in memory: each spill writes the tiles
// collected so far, sorted by quad key, as one run file into a private
// folder, and empties them; reading merges the runs back tile by tile, older
// runs first, so that a tile's groups hold their records in the order they
// were cut. Runs are merged into one whenever they grow many. The folder
// and its files go with the object. One thread.
class TileSpill {
public:
    // The folder is made under `parent` (the system's temporary folder when
    // empty) on the first spill. Throws std::runtime_error when it cannot be.
    explicit TileSpill(std::string parent = "");
    ~TileSpill();
    TileSpill(const TileSpill&) = delete;
    TileSpill& operator=(const TileSpill&) = delete;

    // Writes the non-empty contents as a new run and empties them (the keys
    // stay). Throws std::runtime_error when the run cannot be written.
    void spill(std::map<std::string, TileContent>& tiles);
    // Spills so far, and the bytes they wrote.
    int64_t spills() const { return m_spills; }
    int64_t bytes() const { return m_bytes; }
    bool empty() const { return m_runs.empty(); }
    // Appends what the runs hold for `quadKey` to `content`. Ask for keys in
    // ascending order.
    void takeInto(const std::string& quadKey, TileContent& content);

private:
    struct Run {
        std::string path;
        std::unique_ptr<std::ifstream> in;
        std::string nextKey;
        bool ended = false;
    };
    void openFolder();
    std::string nextRunPath();
    // Merges every run into one, so that reading never holds more than a
    // few files open.
    void mergeRuns();
    static void readKey(Run& run);

    std::string m_parent;
    std::string m_folder;
    std::vector<Run> m_runs;
    int64_t m_spills = 0;
    int64_t m_bytes = 0;
    int m_files = 0;
};

}  // namespace tolkmaps::tiler

#endif

/*
 * Builds sample map tiles whose content depends only on the quad key. Wander is seeded from the
 * key, tileBounds gives the key's square, and wanderingLine draws random walks inside it. tile
 * nests containers of records and encodes them; keysOfLevel lists every key of a level; writeStore
 * puts the metadata and the given tiles into a store in one transaction.
 */
#include "SampleTiles.h"

#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataDfn.h"
#include "K7DataLn4.h"
#include "K7DataQak.h"
#include "TileStore.h"

#include <algorithm>

namespace tolkmaps::service {

namespace {

// Small deterministic generator (64-bit linear congruential).
class Wander {
public:
    explicit Wander(const std::string& seed) {
        // Folds each byte of the seed into the state, so equal quad keys give equal sequences.
        for (char c : seed) m_state = m_state * 1099511628211ULL + static_cast<unsigned char>(c);
    }
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give a value from 0 up to, but not including, 1.
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    uint64_t m_state = 1469598103934665603ULL;
};

template <typename Record>
Record* textRecord(const std::string& text) {
    auto* record = new Record();
    record->editContents() = text;
    return record;
}

// The world square of a quad key: x east, y north, 0 to 2^32.
void tileBounds(const std::string& quadKey, double& west, double& south, double& side) {
    west = 0;
    south = 0;
    side = 4294967296.0;
    // Each digit halves the side; bit 1 moves the square east and bit 2 moves it north. For "12":
    // side 2^31 and west 2^31, then side 2^30 and south 2^30.
    for (char digit : quadKey) {
        side /= 2;
        int d = digit - '0';
        if (d & 1) west += side;
        if (d & 2) south += side;
    }
}

K7DataLn4* wanderingLine(Wander& wander, double west, double south, double side, int points) {
    auto* line = new K7DataLn4();
    double x = west + wander.next() * side;
    double y = south + wander.next() * side;
    const double step = side / 64;
    for (int i = 0; i < points; ++i) {
        // Each step moves at most side/128 along each axis, clamped into west to west + side - 1.
        x = std::min(std::max(x + (wander.next() - 0.5) * step, west), west + side - 1);
        y = std::min(std::max(y + (wander.next() - 0.5) * step, south), south + side - 1);
        line->editContents().addCoord(x, y);
    }
    return line;
}

std::string encode(K7DataBase& record) {
    uint32_t length = record.getSizeAll();
    return std::string(record.getBinary(), length);
}

}  // namespace

std::string SampleTiles::tile(const std::string& quadKey, int lines, int pointsPerLine) {
    K7DataCtg tile;
    // The tile holds a header container with the quad key, then a content container of names,
    // roads and two empty containers.
    auto* header = new K7DataCtg();
    header->addContents(textRecord<K7DataQak>(quadKey));
    tile.addContents(header);

    auto* content = new K7DataCtg();
    auto* names = new K7DataCtg();
    names->addContents(textRecord<K7DataDcn>("sample"));
    content->addContents(names);
    auto* roads = new K7DataCtg();
    Wander wander(quadKey);
    double west, south, side;
    tileBounds(quadKey, west, south, side);
    for (int i = 0; i < lines; ++i) roads->addContents(wanderingLine(wander, west, south, side, pointsPerLine));
    content->addContents(roads);
    content->addContents(new K7DataCtg());
    content->addContents(new K7DataCtg());
    tile.addContents(content);
    return encode(tile);
}

std::string SampleTiles::group(const std::string& name) {
    K7DataCtg group;
    group.addContents(textRecord<K7DataDfn>(name));
    return encode(group);
}

std::vector<std::string> SampleTiles::keysOfLevel(int level) {
    // Starts from the one empty key of level 0, and each level appends 0 to 3 to every key, so
    // level 2 gives 16 keys, "00" to "33".
    std::vector<std::string> keys{""};
    for (int i = 0; i < level; ++i) {
        std::vector<std::string> deeper;
        for (const std::string& key : keys)
            for (char digit : std::string("0123")) deeper.push_back(key + digit);
        keys.swap(deeper);
    }
    return keys;
}

void SampleTiles::writeStore(const std::string& path, const std::string& serviceId,
                             const std::string& globalVersion, const std::string& localVersion,
                             const std::vector<std::string>& quadKeys, int lines, int pointsPerLine) {
    TileStore store(path, TileStore::Mode::ReadWrite);
    // All settings and tiles are written in one transaction, committed only after the last tile.
    store.beginTransaction();
    store.setServiceId(serviceId);
    store.setVersions(globalVersion, localVersion);
    store.setGlobalData(group("global"));
    store.setBackgroundMap(group("background"));
    store.setAttribution(std::string("[{\"text\": \"") + kAttributionText +
                         "\", \"levels\": [0, 30], \"bounds\": [[-180, -85.06, 180, 85.06]]}]");
    for (const std::string& key : quadKeys) store.putTile(key, tile(key, lines, pointsPerLine));
    store.commit();
}

}  // namespace tolkmaps::service

/*
 * Stores every prefix of each key, the empty one included, so any ancestor answers `leadsTo` with
 * one lookup.
 */
#include "TileSet.h"

namespace tolkmaps::tiler {

TileSet::TileSet(const std::vector<std::string>& quadKeys) {
    for (const std::string& key : quadKeys) {
        for (size_t length = 0; length <= key.size(); ++length) m_onTheWay.insert(key.substr(0, length));
    }
}

}  // namespace tolkmaps::tiler

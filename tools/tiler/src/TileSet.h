#ifndef TOLKMAPS_TILER_TILESET_H
#define TOLKMAPS_TILER_TILESET_H

#include <string>
#include <unordered_set>
#include <vector>

namespace tolkmaps::tiler {

// A set of tiles that the tile cutter may descend to: it knows its members
// and every key on the way to them, so that a cut skips whole branches of
// the quad tree that hold none.
class TileSet {
public:
    TileSet() = default;
    explicit TileSet(const std::vector<std::string>& quadKeys);

    // True for a member and for every ancestor of one (the empty key too,
    // when the set is not empty).
    bool leadsTo(const std::string& quadKey) const { return m_onTheWay.count(quadKey) > 0; }
    bool empty() const { return m_onTheWay.empty(); }

private:
    std::unordered_set<std::string> m_onTheWay;
};

}  // namespace tolkmaps::tiler

#endif

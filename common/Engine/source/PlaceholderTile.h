#ifndef TOLKMAPS_ENGINE_PLACEHOLDERTILE_H
#define TOLKMAPS_ENGINE_PLACEHOLDERTILE_H

#include <memory>
#include <string>

class K7DataCtg;
class K7DataLn4;
class K7DataQak;

namespace qiv {

// The record tree that stands in for a missing tile: an empty tile whose
// background holds the tile's outline, drawn as a quad line. One tree is
// rewritten for each key. Render thread, under the frame lock.
class PlaceholderTile {
public:
    PlaceholderTile();
    ~PlaceholderTile();
    PlaceholderTile(const PlaceholderTile&) = delete;
    PlaceholderTile& operator=(const PlaceholderTile&) = delete;

    // The tree for the tile of `key`: its key and its square's outline
    // (world units). Owned here, valid until the next call.
    K7DataCtg* outlining(const std::string& key);

private:
    std::unique_ptr<K7DataCtg> m_tile;
    // Records inside m_tile, rewritten per key.
    K7DataQak* m_key = nullptr;
    K7DataLn4* m_outline = nullptr;
};

}  // namespace qiv

#endif

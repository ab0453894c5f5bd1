#ifndef TOLKMAPS_MODEL_CACHENAMES_H
#define TOLKMAPS_MODEL_CACHENAMES_H

#include <string>

namespace qiv {

// Checks on names that come from outside (the service's answers) before they
// become parts of a file path: each accepted name is one plain path element,
// so joining it below a directory cannot leave that directory. Stateless.
class CacheNames {
public:
    // Longest name `isSafeName` accepts.
    static constexpr size_t kMaxNameLength = 64;

    // A quad key: 1 to TileSystem::kMaxLevel digits, each '0' to '3'.
    static bool isQuadKey(const std::string& key);
    // A service id or division name: 1 to kMaxNameLength characters from
    // A-Z, a-z, 0-9, '-', '_' and '.', neither starting with '.' nor holding "..".
    static bool isSafeName(const std::string& name);
};

} // namespace qiv

#endif

/*
 * Keeps, for each key, the tile data version the service answered empty; a key counts as absent
 * only while that same version is asked about.
 */
#include "AbsentTiles.h"

namespace qiv {

AbsentTiles::AbsentTiles() : m_versions(kCapacity) {}

void AbsentTiles::settle(const StringPair& key, const std::string& version) {
    m_versions.put(key, version);
}

bool AbsentTiles::isAbsent(const StringPair& key, const std::string& version) {
    std::string settledFor;
    return m_versions.get(key, settledFor) == 0 && settledFor == version;
}

void AbsentTiles::clear() { m_versions.clear(); }

} // namespace qiv

#ifndef TOLKMAPS_MODEL_OFFLINEREGIONINDEX_H
#define TOLKMAPS_MODEL_OFFLINEREGIONINDEX_H

#include <string>
#include <vector>

#include "OfflineRegion.h"

namespace qiv {

// The saved regions in one small text file: a header line, then one line per
// region with its fields separated by tabs (names percent-escaped). The file
// is written aside and renamed over the old one, so that a crash leaves the
// previous index or the new one, never half of either. No lock of its own.
class OfflineRegionIndex {
public:
    // The file the index lives in (its folder is made when missing).
    explicit OfflineRegionIndex(std::string file);

    // The regions recorded; lines that do not read back whole are skipped (logged).
    std::vector<OfflineRegion> load() const;
    // Replaces the file's regions with `regions`; false when it cannot be written.
    bool save(const std::vector<OfflineRegion>& regions) const;

    const std::string& file() const { return m_file; }

private:
    static std::string formatLine(const OfflineRegion& region);
    static bool parseLine(const std::string& line, OfflineRegion* region);

    std::string m_file;
};

}  // namespace qiv

#endif

/*
 * Sums a tiler run's per-level tile counts and byte sizes and prints the run summary as plain
 * text. The summary runs in this order: features with the cutting rate, each layer's time, the
 * drop reasons, tiles per level, totals with the overall rate, store sizes, spills, indoor detail
 * and the time split.
 */
#include "TilerStats.h"

#include <iomanip>

namespace tolkmaps::tiler {

// Walks every level and adds its count, so an empty map gives 0.
int64_t TilerStats::tiles() const {
    int64_t total = 0;
    for (const auto& level : tilesPerLevel) total += level.second;
    return total;
}

int64_t TilerStats::tileBytes() const {
    int64_t total = 0;
    for (const auto& level : bytesPerLevel) total += level.second;
    return total;
}

void TilerStats::print(std::ostream& out) const {
    // The total covers cutting and writing only; indoorSeconds is printed on its own and not added
    // in.
    const double seconds = cutSeconds + writeSeconds;
    out << "features: " << featuresRead << " read, " << featuresUsed << " used";
    // The rate is printed only when cutSeconds > 0, which avoids dividing by zero; 1200000
    // features in 40 s prints "30000 features/s". std::fixed and the precision stay set on the
    // stream for the lines after this one, and after print returns.
    if (cutSeconds > 0) out << ", " << std::fixed << std::setprecision(0) << featuresRead / cutSeconds << " features/s";
    out << "\n";
    for (const auto& layer : layers) {
        out << "  " << std::setw(7) << layer.features << " features in " << std::fixed << std::setprecision(1)
            << std::setw(6) << layer.seconds << " s: " << layer.layer << "\n";
    }
    // std::map keeps the reasons in string order, so drops print alphabetically.
    for (const auto& reason : dropped) out << "  dropped " << reason.second << ": " << reason.first << "\n";
    out << "tiles per level:\n";
    // Levels print in ascending order, and each level here needs an entry in bytesPerLevel, or
    // at() throws std::out_of_range.
    for (const auto& level : tilesPerLevel) {
        out << "  level " << std::setw(2) << level.first << ": " << std::setw(7) << level.second << " tiles, "
            << std::setw(10) << bytesPerLevel.at(level.first) << " bytes\n";
    }
    out << "tiles: " << tiles() << ", " << tileBytes() << " bytes";
    if (seconds > 0) out << ", " << std::fixed << std::setprecision(0) << tiles() / seconds << " tiles/s";
    out << "\n";
    out << "background map: " << backgroundTiles << " tiles, " << backgroundBytes << " bytes\n";
    out << "global data: " << globalDataBytes << " bytes\n";
    out << "store: " << storeBytes << " bytes\n";
    // The spill line and the detail section below appear only when their counters are above zero;
    // the detail section depends on detailBuildings alone.
    if (spills > 0) out << "spilled to disk: " << spills << " times, " << spilledBytes << " bytes\n";
    if (detailBuildings > 0) {
        out << "detail: " << detailFiles << " files, " << detailBuildings << " buildings with floors, " << detailBytes
            << " bytes (floors cut in " << std::fixed << std::setprecision(1) << indoorSeconds << " s)\n";
    }
    out << "time: " << std::fixed << std::setprecision(1) << seconds << " s (cutting " << cutSeconds
        << " s, encoding and writing " << writeSeconds << " s)\n";
}

}  // namespace tolkmaps::tiler

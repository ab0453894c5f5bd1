/*
 * Gives the region types field-by-field equality and maps each state to the lowercase name that
 * the region index writes and reads back.
 */
#include "OfflineRegion.h"

namespace qiv {

bool OfflineRegionDefinition::operator==(const OfflineRegionDefinition& other) const {
    return name == other.name && designName == other.designName && southWest == other.southWest &&
           northEast == other.northEast && minLevel == other.minLevel && maxLevel == other.maxLevel;
}

bool OfflineRegion::operator==(const OfflineRegion& other) const {
    return id == other.id && definition == other.definition && dataVersion == other.dataVersion &&
           tilesDone == other.tilesDone && tilesTotal == other.tilesTotal && bytes == other.bytes &&
           state == other.state;
}

const char* offlineRegionStateName(OfflineRegionState state) {
    switch (state) {
        case OfflineRegionState::Downloading:
            return "downloading";
        case OfflineRegionState::Paused:
            return "paused";
        case OfflineRegionState::Done:
            return "done";
        case OfflineRegionState::Canceled:
            return "canceled";
        case OfflineRegionState::Outdated:
            return "outdated";
    }
    // Reached only by a value outside the five enumerators, for example one cast from an integer;
    // such a value is written as paused.
    return "paused";
}

}  // namespace qiv

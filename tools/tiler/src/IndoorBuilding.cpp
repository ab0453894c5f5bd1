/*
 * Keeps a building's floor list sorted and free of repeats: addFloors merges, sorts and removes
 * duplicates, as hasFloor's binary search needs.
 */
#include "IndoorBuilding.h"

#include <algorithm>

namespace tolkmaps::tiler {

void IndoorBuilding::addFloors(const std::vector<int>& more) {
    floors.insert(floors.end(), more.begin(), more.end());
    std::sort(floors.begin(), floors.end());
    floors.erase(std::unique(floors.begin(), floors.end()), floors.end());
}

bool IndoorBuilding::hasFloor(int floor) const { return std::binary_search(floors.begin(), floors.end(), floor); }

}  // namespace tolkmaps::tiler

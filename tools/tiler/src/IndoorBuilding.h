#ifndef TOLKMAPS_TILER_INDOORBUILDING_H
#define TOLKMAPS_TILER_INDOORBUILDING_H

#include <cstdint>
#include <string>
#include <vector>

#include "GeosContext.h"
#include "LabelPoint.h"
#include "WorldBox.h"

namespace tolkmaps::tiler {

// A building with floors, as the indoor output needs it: its id, name,
// footprint (world plane) and floor values, and what stands on its floors.
struct IndoorBuilding {
    // A room, corridor or wall on some of the building's floors.
    struct Shape {
        std::string category;  // design name of the shape's area or line
        bool area = true;
        std::vector<int> floors;
        GeosContext::Geometry geometry;
    };
    // A named place on some of the building's floors.
    struct Place {
        std::vector<int> floors;
        LabelPoint label;
    };

    uint64_t id = 0;
    std::string name;
    size_t input = 0;  // the indoor input it came from
    GeosContext::Geometry footprint;
    WorldBox box;
    std::vector<int> floors;  // ascending, never empty
    std::vector<Shape> shapes;
    std::vector<Place> places;

    // Adds floors that the building's indoor features stand on, keeping
    // the list ascending and free of repeats.
    void addFloors(const std::vector<int>& more);
    bool hasFloor(int floor) const;
};

}  // namespace tolkmaps::tiler

#endif

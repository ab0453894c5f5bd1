#ifndef TOLKMAPS_TESTS_INDOORDETAILFIXTURE_H
#define TOLKMAPS_TESTS_INDOORDETAILFIXTURE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoordTypes.h"

class K7DataCtg;

// Indoor detail tiles for tests, in the layout the kit reads from
// "<data path>/detail/<quad key>.dat": the header with the quad key, then the
// indoor root with the layer list, the building list and one group of floor
// entries per layer (floor info, floor plan, floor labels). Each floor's plan
// is the footprint ("indoor_floor"), a room over its west half when asked
// ("indoor_room") and the footprint's outline ("indoor_wall"); a floor with a
// point of interest has an "indoor_poi" label at the footprint's centre.
// World units: x east, y north, 0 .. 2^32.
class IndoorDetailFixture {
public:
    struct Floor {
        int value = 10;
        int order = 0;
        std::string name;
        bool room = false;
        std::string poi;
    };
    struct Building {
        uint64_t id = 0;
        std::string name;
        // Footprint box: minimum corner, then maximum corner.
        qiv::PointLF minimum;
        qiv::PointLF maximum;
        int defaultFloor = 10;
        std::vector<Floor> floors;
    };

    // A building of five floors, B1F to 4F (values -10 .. 40), named
    // floors, a room on 1F and 3F, a point of interest on 1F ("Lobby") and
    // B1F ("Parking"), 1F shown first; its footprint is `side` world units
    // square around `centre`.
    static Building fiveFloors(uint64_t id, const qiv::PointLF& centre, double side);
    // A building that has no floors, over the same kind of footprint.
    static Building withoutFloors(uint64_t id, const qiv::PointLF& centre, double side);
    // World point of a position.
    static qiv::PointLF world(const qiv::LatLng& position);

    explicit IndoorDetailFixture(std::string quadKey) : m_quadKey(std::move(quadKey)) {}

    IndoorDetailFixture& add(const Building& building) {
        m_buildings.push_back(building);
        return *this;
    }
    // The decoded form of the file.
    std::unique_ptr<K7DataCtg> tile() const;
    // The encoded file.
    std::string bytes() const;
    // Writes `dataPath`/detail/<quad key>.dat, making the folder.
    void write(const std::string& dataPath) const;

private:
    std::vector<int> layerValues() const;

    std::string m_quadKey;
    std::vector<Building> m_buildings;
};

#endif

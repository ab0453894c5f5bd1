#ifndef TOLKMAPS_TILER_INDOORBUILDER_H
#define TOLKMAPS_TILER_INDOORBUILDER_H

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AreaTriangulator.h"
#include "GeosContext.h"
#include "IndoorBuilding.h"
#include "IndoorTile.h"
#include "LineSplitter.h"
#include "SourceFeature.h"
#include "TileCutter.h"
#include "TilerStats.h"

namespace tolkmaps::tiler {

// Builds the indoor floors of buildings from OpenStreetMap features:
// buildings with "building:levels" or "building:levels:underground" get
// their floors, rooms and corridors with a "level" tag stand on theirs, and
// named places (amenities, shops, named rooms) inside a building are labels
// on their level's floor, or on the ground floor when they have no level.
// Each floor's plan (the footprint as "indoor_floor", corridors, rooms and
// the outlines of all of them as "indoor_wall") is cut into the tiles of
// DETAIL_LEVEL as map tiles are cut.
class IndoorBuilder {
public:
    static constexpr int DETAIL_LEVEL = 17;
    // Relation ids are moved above every way id, so that a building made of a
    // relation never takes the id of one made of a way.
    static constexpr uint64_t RELATION_ID_OFFSET = 1ULL << 48;

    IndoorBuilder(GeosContext& geos, TilerStats& stats);

    // Takes a feature of indoor input `input` as whatever it is for the
    // floors (a building, a room or corridor, a named place; a building
    // can be a place too). `origin` names the input and layer, so that a
    // feature that two inputs read is taken once; `labelId` is the object
    // id of its label. False when it is none of these.
    bool add(const SourceFeature& feature, size_t input, const std::string& origin, uint64_t labelId);
    // Puts every room, corridor and place into the building that holds it
    // (the smallest one), dropping those outside every building, and cuts
    // the buildings' floors into detail tiles by quad key.
    std::map<std::string, IndoorTile> build();

    const std::map<uint64_t, IndoorBuilding>& buildings() const { return m_buildings; }

    // A building's id: its OpenStreetMap way id, or relation id plus
    // RELATION_ID_OFFSET; the feature id for other sources.
    static uint64_t buildingId(const SourceFeature& feature);

private:
    // A room, corridor or place not yet in a building, with the point that
    // finds its building.
    struct Loose {
        double x = 0;
        double y = 0;
        std::optional<IndoorBuilding::Shape> shape;
        std::optional<IndoorBuilding::Place> place;
    };
    // Records of one category per tile.
    using TileRecords = std::map<std::string, std::vector<std::vector<uint32_t>>>;

    bool addBuilding(const SourceFeature& feature, size_t input);
    bool addShape(const SourceFeature& feature);
    bool addPlace(const SourceFeature& feature, uint64_t labelId);
    GeosContext::Geometry asArea(const SourceFeature& feature) const;
    void assign();
    IndoorBuilding* holder(GEOSSTRtree* index, double x, double y);
    void cutBuilding(const IndoorBuilding& building, std::map<std::string, IndoorTile>& tiles);
    TileRecords areaRecords(const GEOSGeometry* area);
    TileRecords outlineRecords(const GEOSGeometry* geometry);
    void addShapeRecords(const IndoorBuilding::Shape& shape, std::map<std::string, TileContent>& plans);

    GeosContext& m_geos;
    TilerStats& m_stats;
    TileCutter m_cutter;
    AreaTriangulator m_triangulator;
    LineSplitter m_splitter;
    std::map<uint64_t, IndoorBuilding> m_buildings;
    std::vector<Loose> m_loose;
    std::set<std::string> m_seen;
};

}  // namespace tolkmaps::tiler

#endif

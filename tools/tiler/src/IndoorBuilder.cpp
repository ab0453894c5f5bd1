/*
 * Builds indoor floor tiles in two phases. add sorts each feature either into m_buildings, keyed
 * by building id, or into m_loose as a room, corridor, wall or place with a point on it; it skips
 * features already seen under the same origin. build runs after all adds: it assigns each loose
 * item to the smallest building footprint that holds its point, found through a GEOS STR tree,
 * then cuts every building floor by floor into detail-level tiles. All the helpers share the one
 * GEOS context.
 */
#include "IndoorBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "FloorNumbering.h"
#include "LabelAnchor.h"
#include "RecipeLayer.h"
#include "TileGrid.h"

namespace tolkmaps::tiler {

namespace {

// Design names of the floor plans and labels.
const char* const kFloor = "indoor_floor";
const char* const kRoom = "indoor_room";
const char* const kCorridor = "indoor_corridor";
const char* const kWall = "indoor_wall";
const char* const kPlace = "indoor_poi";
// Drawing order of a floor's groups: the floor, corridors, rooms, then the
// outlines over them.
enum DrawOrder { FLOOR_ORDER, CORRIDOR_ORDER, ROOM_ORDER, WALL_ORDER };
// Walls reach this many pixels into the neighbouring tiles, so that they
// meet across tile edges as map lines do.
constexpr double kWallMarginPixels = 4;

// The detail level's tile side divided by 256; walls use it to turn kWallMarginPixels into a world
// distance.
double pixelSize() { return TileGrid::side(IndoorBuilder::DETAIL_LEVEL) / 256; }

// Only area shapes are sorted here, and those are corridors or rooms; anything else falls to
// WALL_ORDER.
int drawOrder(const std::string& category) {
    if (category == kCorridor) return CORRIDOR_ORDER;
    if (category == kRoom) return ROOM_ORDER;
    return WALL_ORDER;
}

bool isBuilding(const SourceFeature& feature) {
    const std::string building = feature.attribute("building");
    return !building.empty() && building != "no";
}

bool isNamedPlace(const SourceFeature& feature) {
    if (feature.attribute("name").empty()) return false;
    // A name alone is not enough: one of these tags, or indoor=room, must come with it.
    for (const char* kind : {"amenity", "shop", "tourism", "office"}) {
        if (!feature.attribute(kind).empty()) return true;
    }
    return feature.attribute("indoor") == "room";
}

bool wholeNumber(const std::string& text, uint64_t& value) {
    // Only digits are allowed, and at most 17 of them, so stoull cannot overflow; signs, spaces
    // and empty text are refused.
    if (text.empty() || text.size() > 17 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoull(text);
    return true;
}

}  // namespace

IndoorBuilder::IndoorBuilder(GeosContext& geos, TilerStats& stats)
    : m_geos(geos), m_stats(stats), m_cutter(geos), m_triangulator(geos),
      m_splitter(geos) {}

uint64_t IndoorBuilder::buildingId(const SourceFeature& feature) {
    uint64_t id = 0;
    const std::string type = feature.attribute("@type");
    // A relation's @id is lifted by RELATION_ID_OFFSET: relation 5 becomes 281474976710661, while
    // way 5 stays 5.
    if (wholeNumber(feature.attribute("@id"), id)) return type == "relation" ? id + RELATION_ID_OFFSET : id;
    if (wholeNumber(feature.attribute("osm_way_id"), id)) return id;
    if (wholeNumber(feature.attribute("osm_id"), id)) return id + RELATION_ID_OFFSET;
    return static_cast<uint64_t>(feature.id());
}

// OpenStreetMap files give a way and a relation of the same id the same
// feature id in their area layer; the way id tells them apart.
bool IndoorBuilder::add(const SourceFeature& feature, size_t input, const std::string& origin, uint64_t labelId) {
    const std::string wayId = feature.attribute("osm_way_id");
    const std::string key = wayId.empty() ? std::to_string(feature.id()) : "way " + wayId;
    // A key met again under the same origin returns false before anything is added.
    if (!m_seen.insert(origin + "/" + key).second) return false;
    // Each kind is tried in its own statement so that || does not stop after the first match: a
    // building can also be a named place.
    const bool building = addBuilding(feature, input);
    const bool shape = addShape(feature);
    const bool place = addPlace(feature, labelId);
    return building || shape || place;
}

bool IndoorBuilder::addBuilding(const SourceFeature& feature, size_t input) {
    if (feature.kind() != SourceFeature::AREA || !isBuilding(feature)) return false;
    std::vector<int> floors = FloorNumbering::buildingFloors(feature.attribute("building:levels"),
                                                             feature.attribute("building:levels:underground"));
    if (floors.empty()) return false;
    auto footprint = m_geos.own(GEOSMakeValid_r(m_geos.handle(), feature.geometry()));
    WorldBox box;
    if (!footprint || !m_geos.extent(footprint.get(), box)) return false;
    IndoorBuilding building;
    building.id = buildingId(feature);
    building.name = feature.attribute("name");
    building.input = input;
    building.footprint = std::move(footprint);
    building.box = box;
    building.floors = std::move(floors);
    // emplace keeps the first building of an id; a later building with the same id is discarded
    // and gives false.
    return m_buildings.emplace(building.id, std::move(building)).second;
}

bool IndoorBuilder::addShape(const SourceFeature& feature) {
    const std::string indoor = feature.attribute("indoor");
    // Walls must be lines. Rooms, areas and corridors go through asArea, which takes areas and
    // closed lines. indoor=area is drawn as a room.
    const bool wall = indoor == "wall" && feature.kind() == SourceFeature::LINE;
    if (!wall && indoor != "room" && indoor != "area" && indoor != "corridor") return false;
    IndoorBuilding::Shape shape;
    shape.floors = FloorNumbering::levelFloors(feature.attribute("level"));
    shape.area = !wall;
    shape.category = wall ? kWall : indoor == "corridor" ? kCorridor : kRoom;
    shape.geometry = wall ? m_geos.own(GEOSGeom_clone_r(m_geos.handle(), feature.geometry())) : asArea(feature);
    // Shapes without a level are dropped here, unlike places, which assign puts on the default
    // floor.
    if (shape.floors.empty() || !shape.geometry) return false;
    // assign uses this point on the surface (on the line, for a wall) to find the building.
    auto inside = m_geos.own(GEOSPointOnSurface_r(m_geos.handle(), shape.geometry.get()));
    Loose loose;
    if (!inside || GEOSGeomGetX_r(m_geos.handle(), inside.get(), &loose.x) != 1 ||
        GEOSGeomGetY_r(m_geos.handle(), inside.get(), &loose.y) != 1)
        return false;
    loose.shape = std::move(shape);
    m_loose.push_back(std::move(loose));
    return true;
}

// Rooms are often closed ways without a tag that makes them areas; a
// closed line becomes the area it rings.
GeosContext::Geometry IndoorBuilder::asArea(const SourceFeature& feature) const {
    GEOSContextHandle_t handle = m_geos.handle();
    if (feature.kind() == SourceFeature::AREA)
        return m_geos.own(GEOSMakeValid_r(handle, feature.geometry()));
    // Only a single closed linestring with at least four coordinates (three corners plus the
    // repeated first) can ring an area.
    if (feature.kind() != SourceFeature::LINE || GEOSGeomTypeId_r(handle, feature.geometry()) != GEOS_LINESTRING ||
        GEOSisClosed_r(handle, feature.geometry()) != 1 || GEOSGetNumCoordinates_r(handle, feature.geometry()) < 4)
        return nullptr;
    const GEOSCoordSequence* points = GEOSGeom_getCoordSeq_r(handle, feature.geometry());
    // The coordinates are cloned because the new ring takes ownership of its sequence, and the
    // polygon then takes ownership of the ring.
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(handle, GEOSCoordSeq_clone_r(handle, points));
    auto polygon = m_geos.own(ring ? GEOSGeom_createPolygon_r(handle, ring, nullptr, 0) : nullptr);
    // MakeValid turns a self-crossing ring into a valid area before it is cut and triangulated.
    return polygon ? m_geos.own(GEOSMakeValid_r(handle, polygon.get())) : nullptr;
}

bool IndoorBuilder::addPlace(const SourceFeature& feature, uint64_t labelId) {
    if (!isNamedPlace(feature)) return false;
    const std::optional<LabelAnchor> anchor = LabelAnchor::of(m_geos, feature);
    if (!anchor) return false;
    IndoorBuilding::Place place;
    place.floors = FloorNumbering::levelFloors(feature.attribute("level"));
    place.label.objectId = labelId;
    // The anchor is rounded to whole world units for the label's position; holder still uses the
    // unrounded point.
    place.label.x = static_cast<uint32_t>(std::lround(anchor->x));
    place.label.y = static_cast<uint32_t>(std::lround(anchor->y));
    // A detail tile carries no language list, so the name is the label's
    // one text for every language.
    place.label.fallbackText = feature.attribute("name");
    Loose loose;
    loose.x = anchor->x;
    loose.y = anchor->y;
    loose.place = std::move(place);
    m_loose.push_back(std::move(loose));
    return true;
}

std::map<std::string, IndoorTile> IndoorBuilder::build() {
    // assign must run first, because cutting reads the shapes and places that assign moves into
    // buildings.
    assign();
    std::map<std::string, IndoorTile> tiles;
    for (const auto& entry : m_buildings) cutBuilding(entry.second, tiles);
    return tiles;
}

void IndoorBuilder::assign() {
    GEOSContextHandle_t handle = m_geos.handle();
    // The tree is destroyed through the same context when assign returns; 10 is the node capacity.
    std::unique_ptr<GEOSSTRtree, std::function<void(GEOSSTRtree*)>> index(
        GEOSSTRtree_create_r(handle, 10), [handle](GEOSSTRtree* tree) { GEOSSTRtree_destroy_r(handle, tree); });
    // The tree stores pointers into m_buildings; map nodes do not move, and no building is added
    // while the tree is in use.
    for (auto& entry : m_buildings) GEOSSTRtree_insert_r(handle, index.get(), entry.second.footprint.get(), &entry.second);
    for (Loose& loose : m_loose) {
        IndoorBuilding* building = holder(index.get(), loose.x, loose.y);
        if (!building) {
            m_stats.drop("indoor: a room, corridor or place outside every building with floors");
            continue;
        }
        if (loose.shape) {
            // A shape's floors are added to the building's. For example, a room on level 3 of a
            // building with levels "2" still gets floor 40 drawn.
            building->addFloors(loose.shape->floors);
            building->shapes.push_back(std::move(*loose.shape));
            continue;
        }
        std::vector<int>& floors = loose.place->floors;
        // A place with no level tag goes on the building's default floor; for example, floors
        // {-10, 20, 30} give 20. The building's floors are never empty here, because addBuilding
        // requires them.
        if (floors.empty()) floors.push_back(FloorNumbering::defaultFloor(building->floors));
        building->addFloors(floors);
        building->places.push_back(std::move(*loose.place));
    }
    m_loose.clear();
}

// The smallest building whose footprint holds the point, among those whose
// boxes the index finds there.
IndoorBuilding* IndoorBuilder::holder(GEOSSTRtree* index, double x, double y) {
    GEOSContextHandle_t handle = m_geos.handle();
    auto point = m_geos.own(GEOSGeom_createPointFromXY_r(handle, x, y));
    std::vector<IndoorBuilding*> candidates;
    // The query matches by bounding box only; the loop below checks the footprint itself.
    GEOSSTRtree_query_r(handle, index, point.get(),
                        [](void* item, void* found) {
                            static_cast<std::vector<IndoorBuilding*>*>(found)->push_back(static_cast<IndoorBuilding*>(item));
                        },
                        &candidates);
    IndoorBuilding* best = nullptr;
    double bestArea = 0;
    for (IndoorBuilding* building : candidates) {
        double area = 0;
        if (GEOSIntersects_r(handle, building->footprint.get(), point.get()) != 1 ||
            GEOSArea_r(handle, building->footprint.get(), &area) != 1)
            continue;
        // Equal areas go to the lower id, so the choice does not depend on the order in which the
        // tree reports candidates.
        if (!best || area < bestArea || (area == bestArea && building->id < best->id)) {
            best = building;
            bestArea = area;
        }
    }
    return best;
}

// Every floor of the building gets the footprint's tiles with the floor,
// its outline, and what stands on that floor.
void IndoorBuilder::cutBuilding(const IndoorBuilding& building, std::map<std::string, IndoorTile>& tiles) {
    std::map<std::string, TileContent> base;
    // The footprint's triangles in each detail tile form the part that every floor shares.
    for (auto& part : areaRecords(building.footprint.get()))
        base[part.first].addRecords(RecipeLayer::BACKGROUND, FLOOR_ORDER, kFloor, true, std::move(part.second));
    // When no tile got a triangle, the building gives no tiles at all.
    if (base.empty()) return m_stats.drop("indoor: a building too small to draw at the detail level");
    // Footprint outlines are kept only in tiles that have footprint triangles, since base decides
    // which tiles the building has.
    for (auto& part : outlineRecords(building.footprint.get())) {
        auto found = base.find(part.first);
        if (found != base.end())
            found->second.addRecords(RecipeLayer::BACKGROUND, WALL_ORDER, kWall, false, std::move(part.second));
    }
    for (int floor : building.floors) {
        std::map<std::string, TileContent> plans = base;
        for (const auto& shape : building.shapes) {
            if (std::count(shape.floors.begin(), shape.floors.end(), floor)) addShapeRecords(shape, plans);
        }
        for (const auto& place : building.places) {
            if (!std::count(place.floors.begin(), place.floors.end(), floor)) continue;
            // A label goes into the tile that holds its point; if that tile has no footprint part,
            // the label is left out.
            auto found = plans.find(TileGrid::keyAt(DETAIL_LEVEL, place.label.x, place.label.y));
            LabelPoint label = place.label;
            if (found != plans.end()) found->second.addLabel(0, kPlace, std::move(label));
        }
        // A tile can hold several buildings and floors, keyed by floor and then by building id.
        for (auto& plan : plans) tiles[plan.first].floors[floor][building.id] = std::move(plan.second);
    }
    for (const auto& part : base) tiles[part.first].buildings.insert(building.id);
}

// A shape's parts in the tiles its building covers: areas with their
// outlines, lines as they are.
void IndoorBuilder::addShapeRecords(const IndoorBuilding::Shape& shape, std::map<std::string, TileContent>& plans) {
    const GEOSGeometry* geometry = shape.geometry.get();
    if (shape.area) {
        for (auto& part : areaRecords(geometry)) {
            auto found = plans.find(part.first);
            if (found != plans.end())
                found->second.addRecords(RecipeLayer::BACKGROUND, drawOrder(shape.category), shape.category, true,
                                         std::move(part.second));
        }
    }
    for (auto& part : outlineRecords(geometry)) {
        auto found = plans.find(part.first);
        if (found != plans.end())
            found->second.addRecords(RecipeLayer::BACKGROUND, WALL_ORDER, kWall, false, std::move(part.second));
    }
}

IndoorBuilder::TileRecords IndoorBuilder::areaRecords(const GEOSGeometry* area) {
    TileRecords records;
    m_cutter.cut(area, DETAIL_LEVEL, 0, {}, nullptr, [&](const std::string& key, const GEOSGeometry* part) {
        std::vector<std::vector<uint32_t>> triangles;
        // A part that fails is counted, and a part is stored only when it yields triangles.
        if (!m_triangulator.triangulate(part, triangles)) m_stats.drop("indoor: tile parts of floors that did not triangulate");
        if (!triangles.empty()) records[key] = std::move(triangles);
    });
    return records;
}

// The outline of an area, or a line itself, cut with the wall margin.
IndoorBuilder::TileRecords IndoorBuilder::outlineRecords(const GEOSGeometry* geometry) {
    GEOSContextHandle_t handle = m_geos.handle();
    GeosContext::Geometry outline;
    // Polygons are replaced by their boundary lines; any other geometry is split as it is.
    if (GEOSGeomTypeId_r(handle, geometry) == GEOS_POLYGON || GEOSGeomTypeId_r(handle, geometry) == GEOS_MULTIPOLYGON)
        outline = m_geos.own(GEOSBoundary_r(handle, geometry));
    const GEOSGeometry* lines = outline ? outline.get() : geometry;
    TileRecords records;
    m_cutter.cut(lines, DETAIL_LEVEL, kWallMarginPixels * pixelSize(), {}, nullptr,
                 [&](const std::string& key, const GEOSGeometry* part) {
                     std::vector<std::vector<uint32_t>> pieces;
                     m_splitter.split(part, pieces);
                     if (!pieces.empty()) records[key] = std::move(pieces);
                 });
    return records;
}

}  // namespace tolkmaps::tiler

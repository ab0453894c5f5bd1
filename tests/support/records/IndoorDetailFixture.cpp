/*
 * Turns buildings with floors, described in plain structs, into an indoor detail tile: a record
 * tree, its encoded bytes, or a file under a data path. tile first lists every distinct floor
 * value of all buildings in ascending order, then each building's floor values, floor orders, id,
 * box and default floor. It then adds one group per floor value, holding the entry of each
 * building that has a floor at that value. An entry combines floor info, a plan of areas and a
 * wall outline, and an optional point of interest. Records are made through K7DataFactory by tag
 * name.
 */
#include "IndoorDetailFixture.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "K7DataCtg.h"
#include "K7DataDfg.h"
#include "K7DataFactory.h"
#include "K7DataLine.h"
#include "K7DataNumber.h"
#include "K7DataPoint.h"
#include "K7DataText.h"
#include "UnitConvertor.h"

namespace {

using Building = IndoorDetailFixture::Building;
using Floor = IndoorDetailFixture::Floor;

// The factory builds a record from its tag; dynamic_cast gives the requested type, or null when
// the tag makes a different type.
template <typename Record>
Record* make(const char* tag) {
    return dynamic_cast<Record*>(K7DataFactory::create(tag));
}

template <typename Record, typename Value>
K7DataBase* valued(const char* tag, const Value& value) {
    Record* record = make<Record>(tag);
    record->editContents() = value;
    return record;
}

K7DataCtg* group(std::initializer_list<K7DataBase*> children) {
    auto* result = new K7DataCtg();
    for (K7DataBase* child : children) result->addContents(child);
    return result;
}

// Points are added in list order.
K7DataBase* line(const char* tag, std::initializer_list<qiv::PointLF> points) {
    auto* record = make<K7DataLine<uint32_t>>(tag);
    for (const qiv::PointLF& point : points) record->editContents().addCoord(point.x, point.y);
    return record;
}

// An area as two triangles over a box.
K7DataBase* areaGroup(const char* category, const qiv::PointLF& low, const qiv::PointLF& high) {
    auto* area = make<K7DataGroup>("pgg");
    area->addContents(valued<K7DataText>("dcn", std::string(category)));
    // The six points form two triangles: (low, top-left, high) and (high, bottom-right, low).
    area->addContents(group({line("ln4", {low, {low.x, high.y}, high, high, {high.x, low.y}, low})}));
    return area;
}

K7DataBase* outlineGroup(const Building& building) {
    const qiv::PointLF& low = building.minimum;
    const qiv::PointLF& high = building.maximum;
    auto* lines = make<K7DataGroup>("lng");
    lines->addContents(valued<K7DataText>("dcn", std::string("indoor_wall")));
    // Unlike the area, the outline is a ring of five points that goes round the box and returns to
    // low.
    lines->addContents(group({line("ln4", {low, {low.x, high.y}, high, {high.x, low.y}, low})}));
    return lines;
}

K7DataBase* poiGroup(const Building& building, const std::string& name) {
    K7D_STR_DFG flags;
    // Every display flag is set to true.
    for (bool& flag : flags.flag) flag = true;
    auto* position = make<K7DataPoint<uint32_t>>("pt4");
    // The point sits at the box centre: a box spanning x 100..200 puts it at x 150.
    position->editContents().setCoord(static_cast<uint32_t>((building.minimum.x + building.maximum.x) / 2),
                                      static_cast<uint32_t>((building.minimum.y + building.maximum.y) / 2));
    auto* label = group({valued<K7DataNumber<uint64_t>>("oid", building.id), valued<K7DataDfg>("dfg", flags),
                         valued<K7DataNumber<uint8_t>>("vtc", uint8_t{0}),
                         valued<K7DataNumber<uint8_t>>("adp", uint8_t{0}), valued<K7DataText>("sat", name),
                         position, new K7DataCtg()});
    auto* points = make<K7DataGroup>("mag");
    points->addContents(valued<K7DataText>("dcn", std::string("indoor_poi")));
    points->addContents(group({label}));
    return points;
}

K7DataCtg* floorEntry(const Building& building, const Floor& floor) {
    auto* plan = group({areaGroup("indoor_floor", building.minimum, building.maximum)});
    if (floor.room) {
        // The room covers the west half of the box, from minimum to the x midpoint on the top
        // edge: a box spanning x 0..100 gives a room spanning x 0..50 over the full height.
        const qiv::PointLF middle((building.minimum.x + building.maximum.x) / 2, building.maximum.y);
        plan->addContents(areaGroup("indoor_room", building.minimum, middle));
    }
    plan->addContents(outlineGroup(building));
    auto* points = new K7DataCtg();
    // A floor with an empty poi still gets an empty points group, so every entry has three
    // children.
    if (!floor.poi.empty()) points->addContents(poiGroup(building, floor.poi));
    auto* info = group({valued<K7DataText>("dtn", floor.name), valued<K7DataNumber<uint64_t>>("sno", building.id)});
    return group({info, plan, points});
}

K7DataCtg* buildingGroup(const Building& building) {
    auto* values = new K7DataCtg();
    auto* orders = new K7DataCtg();
    for (const Floor& floor : building.floors) {
        // values and orders are parallel lists, one entry each per floor in the building's floor
        // order, narrowed to int16_t.
        values->addContents(valued<K7DataNumber<int16_t>>("dly", static_cast<int16_t>(floor.value)));
        orders->addContents(valued<K7DataNumber<int16_t>>("dnm", static_cast<int16_t>(floor.order)));
    }
    auto* result = group({values, orders, valued<K7DataNumber<uint64_t>>("sno", building.id),
                          line("dp4", {building.minimum, building.maximum}),
                          valued<K7DataNumber<int16_t>>("dly", static_cast<int16_t>(building.defaultFloor))});
    // The name record is added only for named buildings, and always last.
    if (!building.name.empty()) result->addContents(valued<K7DataText>("dtn", building.name));
    return result;
}

}  // namespace

Building IndoorDetailFixture::fiveFloors(uint64_t id, const qiv::PointLF& centre, double side) {
    Building building = withoutFloors(id, centre, side);
    building.name = "Post Office";
    building.floors = {{-10, 1, "B1", false, "Parking"}, {10, 2, "Ground", true, "Lobby"}, {20, 3, "Second", false, ""},
                       {30, 4, "Third", true, ""}, {40, 5, "Fourth", false, ""}};
    return building;
}

Building IndoorDetailFixture::withoutFloors(uint64_t id, const qiv::PointLF& centre, double side) {
    Building building;
    building.id = id;
    // The box is centred on `centre`: centre (1000, 2000) with side 100 gives minimum (950, 1950)
    // and maximum (1050, 2050).
    building.minimum = qiv::PointLF(centre.x - side / 2, centre.y - side / 2);
    building.maximum = qiv::PointLF(centre.x + side / 2, centre.y + side / 2);
    return building;
}

qiv::PointLF IndoorDetailFixture::world(const qiv::LatLng& position) {
    qiv::PointLF point;
    qiv::UnitConvertor::Latlng2FourByte(position, &point.x, &point.y);
    return point;
}

// std::set drops duplicates and sorts, so two buildings with floors at -10 and 10 give {-10, 10}.
std::vector<int> IndoorDetailFixture::layerValues() const {
    std::set<int> values;
    for (const Building& building : m_buildings) {
        for (const Floor& floor : building.floors) values.insert(floor.value);
    }
    return std::vector<int>(values.begin(), values.end());
}

std::unique_ptr<K7DataCtg> IndoorDetailFixture::tile() const {
    auto* layers = new K7DataCtg();
    auto* buildings = new K7DataCtg();
    // This list matches one for one the per-value groups appended below, in the same ascending
    // order, because both loops go over layerValues().
    for (int value : layerValues()) layers->addContents(valued<K7DataNumber<int16_t>>("dly", static_cast<int16_t>(value)));
    for (const Building& building : m_buildings) buildings->addContents(buildingGroup(building));
    auto* root = group({group({layers, buildings})});
    for (int value : layerValues()) {
        auto* entries = new K7DataCtg();
        for (const Building& building : m_buildings) {
            for (const Floor& floor : building.floors) {
                // Within one value group, entries follow building order; a building without a
                // floor at this value adds nothing.
                if (floor.value == value) entries->addContents(floorEntry(building, floor));
            }
        }
        root->addContents(entries);
    }
    auto tile = std::make_unique<K7DataCtg>();
    // The header holds only the quad key; the caller owns the returned tree through the
    // unique_ptr.
    tile->addContents(group({valued<K7DataText>("qak", m_quadKey)}));
    tile->addContents(root);
    return tile;
}

std::string IndoorDetailFixture::bytes() const {
    std::unique_ptr<K7DataCtg> record = tile();
    // The std::string constructor copies getSizeAll() bytes before `record` is destroyed on
    // return.
    const char* binary = record->getBinary();
    return std::string(binary, record->getSizeAll());
}

void IndoorDetailFixture::write(const std::string& dataPath) const {
    // Creates the detail directory when it is missing; the file is named after the quad key, and
    // any existing file is truncated.
    std::filesystem::create_directories(dataPath + "/detail");
    std::ofstream file(dataPath + "/detail/" + m_quadKey + ".dat", std::ios::binary);
    file << bytes();
}

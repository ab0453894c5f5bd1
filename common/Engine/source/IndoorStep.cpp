/*
 * Runs the indoor part of a frame. drawIndoor loads detail tiles only at the indoor zoom level
 * with floors enabled, and passes them with the camera target to IndoorFloors::focus. When
 * buildings are focused, it lets chooseFloor settle the floor, records that floor's layer index
 * per tile in the Frame, and draws the plans. reportFloors sends the floor list to the view only
 * when it changed. drawIndoorText then uses the Frame's layers to fetch or request label atlases
 * under per-floor keys and draw the labels. It answers false while an atlas is still missing.
 */
#include "IndoorStep.h"

#include <algorithm>

#include "DataSourceManager.h"
#include "IndoorFloors.h"
#include "K7DataCtg.h"
#include "MapDrawController.h"
#include "NativeBridge.h"
#include "TextAtlasManager.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"

namespace qiv {

IndoorStep::IndoorStep(const std::string& engineId, IndoorFloors& floors, DataSourceManager& tiles,
                       MapDrawController& draw, TextAtlasManager& atlases)
    : m_engineId(engineId),
      m_floors(floors),
      m_draw(draw),
      m_atlases(atlases),
      m_detailTiles([&tiles](const std::vector<std::string>& keys) {
          std::map<std::string, K7DataCtg*> read;
          tiles.getDetail(keys, &read);
          return read;
      }) {}

bool IndoorStep::drawIndoor(const std::vector<std::string>& quadKeys, const LatLng& target, Frame* frame) {
    // A quad key's length is its zoom level, so the first visible key tells whether the view is at
    // the indoor level.
    const bool atIndoorLevel = !quadKeys.empty() && quadKeys.front().size() == VeltarEngine::kIndoorLevel;
    bool pending = false;
    // Detail files are read only where floors may be shown.
    if (m_floors.enabled() && atIndoorLevel) frame->tiles = m_detailTiles.get(quadKeys, &pending);
    PointLF world;
    UnitConvertor::Latlng2FourByte(target, &world.x, &world.y);
    const std::vector<BuildingInfo> focused = m_floors.focus(frame->tiles, world);
    if (focused.empty()) {
        // The report still runs with no focused buildings, so the view learns when the floor list
        // has become empty.
        reportFloors(focused, IndoorProc::kNoFloor);
        // pending is true while the detail cache is still loading a tile, which makes the frame
        // incomplete.
        return !pending;
    }
    frame->floor = m_floors.chooseFloor(focused);
    drawFloorPlans(frame->floor, frame);
    reportFloors(focused, frame->floor);
    return !pending;
}

void IndoorStep::drawFloorPlans(int floor, Frame* frame) {
    m_draw.startDepthLayer(false);
    // A negative floor value is below ground: a half-transparent black polygon darkens the map
    // before the plans are drawn over it.
    if (floor < 0) m_draw.drawDisplayPolygon({0.0f, 0.0f, 0.0f, 0.5f});
    for (const auto& [key, tile] : frame->tiles) {
        const int layer = m_floors.layerIndex(key, floor);
        if (layer < 0) continue;
        frame->layers[key] = layer;
        // The draw controller is given the layer index plus one, a short.
        m_draw.drawDetail(tile.get(), static_cast<short>(layer + 1));
    }
    m_draw.finishLayer();
}

void IndoorStep::reportFloors(const std::vector<BuildingInfo>& focused, int floor) {
    std::map<int, int> floors;
    IndoorProc::createFloorList(focused, floors);
    // An unchanged list with the same floor is not re-sent. An empty list is not re-sent either,
    // even if the floor changed, since there are no floors to mark. For example, list {…} with
    // floor 10 repeated is skipped, and floor 20 is sent.
    if (floors == m_reportedFloors && (floors.empty() || floor == m_reportedFloor)) return;
    m_reportedFloors = floors;
    m_reportedFloor = floor;
    std::vector<BuildingInfo> buildings;
    // With no floors, an empty building list is reported. Otherwise every building that has the
    // floor is listed, not only the focused ones.
    if (!floors.empty()) buildings = m_floors.buildingsWith(floor);
    for (BuildingInfo& building : buildings) {
        building.currentFloor = floor;
        // A building is marked focused if any focused building has its id.
        for (const BuildingInfo& under : focused) building.focused = building.focused || under.id == building.id;
    }
    NativeBridge::updateFloorLevel(m_engineId, floors, floor, buildings);
}

bool IndoorStep::drawIndoorText(const std::string& designName, const Frame& frame) {
    if (frame.layers.empty()) return true;
    std::vector<std::string> keys;
    // Pixels only for the floors whose label textures are not made yet.
    std::vector<std::string> withPixels;
    for (const auto& [key, layer] : frame.layers) {
        keys.push_back(key);
        // Textures are looked up under the per-floor key, so each floor of a tile has its own set,
        // and switching floors never reuses another floor's labels.
        if (!m_draw.hasTextTextures(TextAtlasManager::indoorKey(key, frame.floor))) withPixels.push_back(key);
    }
    AtlasPlacementMap placements;
    AtlasImageMap images;
    // Only the keys in withPixels get image pixels. The others get placements alone and reuse
    // textures already made.
    m_atlases.getIndoorAtlas(designName, keys, frame.floor, placements, images, withPixels);
    std::map<std::string, int> missing;
    std::map<std::string, const K7DataGroup*> missingTiles;
    std::map<std::string, const K7DataGroup*> ready;
    AtlasPlacementMap readyPlacements;
    AtlasImageMap readyImages;
    std::vector<std::string> readyWithPixels;
    for (const auto& [key, layer] : frame.layers) {
        // at() cannot throw here: drawFloorPlans adds a layer only for keys it iterated from
        // frame.tiles.
        const K7DataGroup* tile = frame.tiles.at(key).get();
        if (placements.count(key) == 0) {
            missing[key] = layer;
            missingTiles[key] = tile;
            continue;
        }
        // One key for a floor's labels everywhere: atlas, placement and textures.
        const std::string floorKey = TextAtlasManager::indoorKey(key, frame.floor);
        // From here on, placements and images are keyed by the per-floor key, matching the texture
        // check above.
        readyPlacements[floorKey] = std::move(placements[key]);
        readyImages[floorKey] = std::move(images[key]);
        if (std::find(withPixels.begin(), withPixels.end(), key) != withPixels.end()) {
            readyWithPixels.push_back(floorKey);
        }
        ready[key] = tile;
    }
    // Tiles without a placement are requested with their layer, to be built off this frame. The
    // frame then reports itself incomplete.
    if (!missing.empty()) m_atlases.getIndoorAtlasRequest(designName, frame.floor, missing, missingTiles);
    const bool drawn = m_draw.drawDetailPoint(ready, readyPlacements, readyImages, readyWithPixels, frame.layers);
    // Pixel buffers go back to the atlas manager once they are uploaded, so they are not held past
    // the frame.
    m_atlases.giveBackPixels(readyImages);
    return missing.empty() && drawn;
}

}  // namespace qiv

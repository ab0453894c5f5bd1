/*
 * Forwards each call of the public VeltarEngine facade to the MapEngine it owns, passing arguments
 * and results through unchanged. The facade keeps no state of its own beyond that one engine,
 * created from the engine id in the constructor and destroyed with the facade. Indoor floor calls
 * go through the engine's indoorFloors() object instead of MapEngine itself. A compile-time check
 * keeps the facade's no-floor value equal to the indoor model's.
 */
#include "VeltarEngine.h"

#include "IndoorProc.h"
#include "MapEngine.h"

namespace qiv {

// getSelectedLayer hands back the indoor model's floor value unchanged, so callers comparing it
// with VeltarEngine::kNoFloor need the two constants to match; the build fails if they drift
// apart.
static_assert(VeltarEngine::kNoFloor == IndoorProc::kNoFloor, "the facade's no-floor value is the model's");

// The engine is built here, so every forwarding method below may dereference m_engine without a
// null check.
VeltarEngine::VeltarEngine(const std::string& engineId) : m_engine(std::make_unique<MapEngine>(engineId)) {}

// Defined in this file, where MapEngine.h is included, so the unique_ptr destroys a complete
// MapEngine.
VeltarEngine::~VeltarEngine() = default;

// The reference points into the owned MapEngine and stays valid only while this facade lives.
const std::string& VeltarEngine::getEngineId() const { return m_engine->getEngineId(); }

int VeltarEngine::CheckStatus() { return m_engine->CheckStatus(); }

int VeltarEngine::initializeMap(const std::string& designName) { return m_engine->initializeMap(designName); }

void VeltarEngine::setDesignFileName(const std::string& name) { m_engine->setDesignFileName(name); }

std::vector<std::string> VeltarEngine::getDesignFileNameList() const { return m_engine->getDesignFileNameList(); }

void VeltarEngine::setDensity(int dpi) { m_engine->setDensity(dpi); }

void VeltarEngine::setFontPath(const std::map<std::string, std::string>& fonts) { m_engine->setFontPath(fonts); }

void VeltarEngine::clearMemoryCache() { m_engine->clearMemoryCache(); }

int VeltarEngine::checkMapArea(const LatLng& point, double level) { return m_engine->checkMapArea(point, level); }

// Each result pairs a name with a flag, both produced by MapEngine; the tolerance is passed on in
// pixels as given.
std::vector<std::pair<std::string, bool>> VeltarEngine::designCheck(const LatLng& point, double tolerancePixels) {
    return m_engine->designCheck(point, tolerancePixels);
}

void VeltarEngine::setWindowSize(int width, int height) { m_engine->setWindowSize(width, height); }

float VeltarEngine::calcZoomLevel(double level, double scale) { return m_engine->calcZoomLevel(level, scale); }

CameraPosition VeltarEngine::setPosition(const CameraPosition& position, float dx, float dy, Point anchor) {
    return m_engine->setPosition(position, dx, dy, anchor);
}

CameraPosition VeltarEngine::setPositionWithPadding(const CameraPosition& position, float dx, float dy,
                                                    Point anchor, float padX, float padY) {
    return m_engine->setPositionWithPadding(position, dx, dy, anchor, padX, padY);
}

// The two box overloads differ only in what they pass on: a single padding here, an explicit width
// and height below.
CameraPosition VeltarEngine::setPosition(const BoundingBox& box, int padding) {
    return m_engine->setPosition(box, padding);
}

CameraPosition VeltarEngine::setPosition(const BoundingBox& box, int width, int height) {
    return m_engine->setPosition(box, width, height);
}

LatLng VeltarEngine::screen2LatLng(const Point& point) { return m_engine->screen2LatLng(point); }

Point VeltarEngine::LatLng2Screen(const LatLng& latLng) { return m_engine->LatLng2Screen(latLng); }

void VeltarEngine::setMovableArea(const LatLng& southWest, const LatLng& northEast) {
    m_engine->setMovableArea(southWest, northEast);
}

int VeltarEngine::setZoomLevelBeginValue(int level, int value) { return m_engine->setZoomLevelBeginValue(level, value); }

int VeltarEngine::getZoomLevelBeginValue(int level) { return m_engine->getZoomLevelBeginValue(level); }

double VeltarEngine::zoom2Level(double height) { return m_engine->zoom2Level(height); }

double VeltarEngine::level2Zoom(double level) { return m_engine->level2Zoom(level); }

double VeltarEngine::getPixelDistance() { return m_engine->getPixelDistance(); }

std::array<LatLng, 4> VeltarEngine::getVisibleRegion() { return m_engine->getVisibleRegion(); }

std::vector<std::string> VeltarEngine::getVisibleQuadKeys() { return m_engine->getVisibleQuadKeys(); }

std::vector<std::string> VeltarEngine::attribution() { return m_engine->attribution(); }

std::vector<DataAttribution::Source> VeltarEngine::attributionSources() const {
    return m_engine->attributionSources();
}

double VeltarEngine::calcDistance(const LatLng& a, const LatLng& b, double levelA, double levelB) const {
    return m_engine->calcDistance(a, b, levelA, levelB);
}

// The controller belongs to the MapEngine, so the returned reference must not outlive this facade.
UserDataController& VeltarEngine::getUserDataController() { return m_engine->getUserDataController(); }

std::vector<std::string> VeltarEngine::getUserObjectID(const LatLng& point, double tolerancePixels) {
    return m_engine->getUserObjectID(point, tolerancePixels);
}

void VeltarEngine::setUserObjectRegionVisible(bool visible) { m_engine->setUserObjectRegionVisible(visible); }

// Every indoor operation from here to activateIndoorLevel acts on the same floor model, so
// enablement, selection and activation share its state.
void VeltarEngine::setIndoorEnabled(bool enabled) { m_engine->indoorFloors().setEnabled(enabled); }

void VeltarEngine::selectLayer(int floor) { m_engine->indoorFloors().select(floor); }

int VeltarEngine::getSelectedLayer() const { return m_engine->indoorFloors().selected(); }

std::vector<BuildingInfo> VeltarEngine::getFocusedBuilding() { return m_engine->indoorFloors().focusedBuildings(); }

bool VeltarEngine::activateIndoorLevel(uint64_t buildingId, int floor) {
    return m_engine->indoorFloors().activate(buildingId, floor);
}

// The status code comes straight from MapEngine::drawMap.
int VeltarEngine::drawMap() { return m_engine->drawMap(); }

// Returns the statistics of the last frame MapEngine recorded.
VeltarEngine::FrameStatistics VeltarEngine::lastFrameStatistics() const { return m_engine->lastFrameStatistics(); }

}  // namespace qiv

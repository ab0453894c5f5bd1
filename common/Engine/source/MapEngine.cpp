/*
 * Runs one map view. Camera calls from any thread change the coordinate manager under the camera
 * lock. drawFrame copies the camera into a snapshot, then under the frame lock adopts any new
 * start-up configuration. It looks up, requests or stands in for the visible tiles, and draws
 * tiles, indoor floors, user objects and labels in a fixed order. It answers whether everything
 * needed was already at hand. When both locks are held, the camera lock comes first; most calls
 * release one before taking the other. Each frame's GL call counts and label statistics are kept
 * for lastFrameStatistics.
 */
#include "MapEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "AuthManager.h"
#include "CacheController.h"
#include "DesignController.h"
#include "GLCallCounter.h"
#include "GLCircleObject.h"
#include "GLPolygonObject.h"
#include "Initializer.h"
#include "K7DataCtg.h"
#include "Log.h"
#include "MapDrawController.h"
#include "NativeBridge.h"
#include "UnitConvertor.h"
#include "UserGroundOverlayObject.h"
#include "UserObjectStore.h"

namespace qiv {

namespace {
// Field of view stored with the window size for landscape and portrait surfaces.
const float kLandscapeFieldOfView = 63.74237060546875f;
const float kPortraitFieldOfView = 90.0f;

// Only a surface wider than tall gets the landscape value; a square one counts as portrait.
float fieldOfView(int width, int height) {
    return height < width ? kLandscapeFieldOfView : kPortraitFieldOfView;
}
// Ancestors prefetched for zooming out: two steps of two levels each.
const size_t kPrefetchStep = 2;
const int kPrefetchSteps = 2;
// Ancestors are shortened from keys of at least this length.
const size_t kShortestPrefetchedFrom = 3;

// Objects drawn after the opaque ones, by ascending z-index, equal ones in
// the order they were collected.
using TransparentObjects = std::multimap<float, std::function<void()>>;

// Draws every opaque object of a kind in id order and collects the others.
template <class Kind, class Draw>
void drawOpaqueFirst(const Kind& kind, Draw draw, TransparentObjects& transparent) {
    // Transparent objects become closures keyed by z-index. std::multimap inserts equal keys after
    // existing ones, so ties keep the order in which the kinds and ids were visited.
    for (const auto& entry : kind) {
        const auto& object = entry.second;
        if (object->isTransparent()) {
            transparent.emplace(object->getZindex(), [draw, object] { draw(object); });
        } else {
            draw(object);
        }
    }
}

const UserDataController::Color kRegionColor{255.0f, 170.0f, 0.0f, 255.0f};
const UserDataController::Color kNoColor{0.0f, 0.0f, 0.0f, 0.0f};
const int kRegionOutlineWidth = 5;
const float kRegionZIndex = 1.0f;

// The outline of a hit area: a polygon without fill.
void drawRegionArea(MapDrawController& draw, const std::string& id, const std::vector<double>& ring,
                    const std::vector<std::vector<double>>& holes) {
    // A ring with fewer than six values is skipped without drawing anything.
    if (ring.size() < 6) return;
    auto region = std::make_shared<GLPolygonObject>();
    // The fill is the fully transparent kNoColor and the edge is kRegionColor, so only the outline
    // shows. If initialization fails, nothing is drawn.
    if (region->initialize(id + "_region", kRegionZIndex, ring, holes, kNoColor.data(), kRegionColor.data(),
                           static_cast<float>(kRegionOutlineWidth), true)) {
        draw.drawUserPolygon(region);
    }
}

// The hit area of every label, ground overlay, polygon and polyline.
void drawUserObjectRegion(MapDrawController& draw, const UserObjectStore::Objects& objects) {
    for (const auto& [id, label] : objects.labels) drawRegionArea(draw, id, label->getUserPointBoundingBox4(), {});
    for (const auto& [id, overlay] : objects.groundOverlays) drawRegionArea(draw, id, overlay->getRotatedOutline(), {});
    for (const auto& [id, polygon] : objects.polygons) {
        drawRegionArea(draw, id, polygon->getUserOutline(), polygon->getUserHoles());
    }
    for (const auto& [id, line] : objects.polylines) {
        // A polyline has no area, so its outline is drawn as a line object of the same width and
        // colour instead of a polygon.
        auto region = std::make_shared<GLLinePolygonObject>();
        region->initialize(id + "_region", kRegionZIndex, line->getUserOriginalVertices(), kRegionColor.data(), 0,
                           0, true, static_cast<float>(kRegionOutlineWidth));
        draw.drawUserPolygonLine(region);
    }
}
}  // namespace

// m_standIns and m_indoorStep keep references to the data source, draw controller, floor state and
// atlas manager made here. Those must live as long as these two members do.
MapEngine::MapEngine(const std::string& engineId)
    : m_engineId(engineId),
      m_drawController(std::make_unique<MapDrawController>()),
      m_textAtlasManager(engineId),
      m_userData(std::make_unique<UserObjectStore>()),
      m_standIns(m_dataSourceManager, *m_drawController),
      m_indoorStep(engineId, m_indoorFloors, m_dataSourceManager, *m_drawController, m_textAtlasManager) {}

// Drops this engine's memory atlases, made by initializeMap or setDesignFileName.
MapEngine::~MapEngine() { CacheController::eraseMemoryAtlas(m_engineId); }

int MapEngine::CheckStatus() {
    const int startup = Initializer::m_status;
    // A start-up failure is answered before the authentication status is checked.
    return startup != 0 ? startup : AuthManager::getStatus();
}

int MapEngine::initializeMap(const std::string& designName) {
    MutexLock cameraLock(m_cameraMutex);
    const int status = CheckStatus();
    if (status != 0) return status;
    MutexLock frameLock(m_frameMutex);
    // adoptStartup answers false for a start-up already adopted. Only a map that never adopted one
    // fails here, and applyDesign below relies on m_startup being set.
    if (!adoptStartup() && !m_startup) return Initializer::kConfigurationFailed;
    m_dpi = static_cast<double>(m_setting.dpi);
    m_drawController->initialize(m_setting.dpi);
    // A surface sized before the density was known: the camera takes the
    // density at its next move, as the drawers have now.
    const int width = m_drawController->getWindowWidth();
    const int height = m_drawController->getWindowHeight();
    if (width > 0 && height > 0) {
        m_coordsManager.setWindowSize(width, height, fieldOfView(width, height), m_dpi);
    }
    applyDesign(designName);
    m_designName = designName;
    // The design was applied here, so the next snapshot does not apply it again.
    m_designChanged = false;
    if (!designName.empty()) CacheController::createMemoryAtlas(m_engineId, designName);
    return 0;
}

void MapEngine::applyDesign(const std::string& designName) {
    // The pin holds the start-up's designs for the duration of the texture and organizer calls.
    DesignController::Pin designs(m_startup->designs);
    m_drawController->clearTextTextures();
    m_drawController->registrateIconTexture(m_startup->global.get(), designName);
    m_drawController->getOrganizer().setDesignName(designName);
}

bool MapEngine::adoptStartup() {
    std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    // The same pointer means nothing new to adopt; settings and data source parameters are only
    // reset on a change.
    if (!startup || startup == m_startup) return false;
    m_startup = std::move(startup);
    m_setting = m_startup->setting;
    m_dataSourceManager.setInitParams(m_setting.mode, m_setting, m_startup->cid, m_startup->div,
                                      m_startup->lVersion, m_startup->gVersion);
    return true;
}

void MapEngine::checkCacheFits(size_t keys) {
    // The cache must hold twice the visible keys. The count is clamped before doubling so the int
    // cannot overflow. For example, 300 keys need 600 entries, and reserveMemory is asked for 600
    // when the capacity is 500.
    const int needed = static_cast<int>(std::min<size_t>(keys, INT_MAX / 2)) * 2;
    if (needed <= CacheController::memoryCapacity()) {
        m_cacheTooSmallReported = false;
        return;
    }
    const bool fits = CacheController::reserveMemory(needed);
    // The warning is logged once per shortage. If the reserve succeeds, the flag clears, and a
    // later shortage logs again.
    if (!m_cacheTooSmallReported) {
        K7D_LOG_WARNING("view lists more tiles than half the memory cache held; keys:", keys,
                        "capacity now:", CacheController::memoryCapacity());
    }
    m_cacheTooSmallReported = !fits;
}

void MapEngine::setDesignFileName(const std::string& name) {
    {
        MutexLock cameraLock(m_cameraMutex);
        // Re-setting the current name is a no-op. A new name is applied by the next frame, which
        // reads m_designChanged in takeCameraSnapshot.
        if (name == m_designName) return;
        m_designName = name;
        m_designChanged = true;
    }
    // The atlas is created after the camera lock is released; the frame lock is not taken here.
    CacheController::createMemoryAtlas(m_engineId, name);
}

std::vector<std::string> MapEngine::getDesignFileNameList() const {
    return DesignController::getDesignFileList();
}

void MapEngine::setDensity(int dpi) {
    {
        MutexLock cameraLock(m_cameraMutex);
        // A non-positive density or the current one returns without touching the drawers.
        if (dpi <= 0 || static_cast<double>(dpi) == m_dpi) return;
        m_dpi = static_cast<double>(dpi);
    }
    int width = 0;
    int height = 0;
    {
        MutexLock frameLock(m_frameMutex);
        // Drawables and label textures were made for the old pixel factor.
        m_drawController->initialize(dpi);
        m_drawController->clearMemoryCache();
        // The size is read under the frame lock, but the camera is resized only after that lock is
        // released, keeping the two locks apart.
        width = m_drawController->getWindowWidth();
        height = m_drawController->getWindowHeight();
    }
    if (width <= 0 || height <= 0) return;
    MutexLock cameraLock(m_cameraMutex);
    // m_dpi is read again under the camera lock, so a later setDensity that got in between is the
    // value used.
    m_coordsManager.setWindowSize(width, height, fieldOfView(width, height), m_dpi);
}

void MapEngine::setFontPath(const std::map<std::string, std::string>& fonts) {
    // Frames use the label atlases under the frame lock.
    m_userData->setFontPath(fonts);
    MutexLock frameLock(m_frameMutex);
    m_textAtlasManager.setFontPath(fonts);
}

void MapEngine::clearMemoryCache() {
    std::string designName;
    {
        MutexLock cameraLock(m_cameraMutex);
        // Only the name is needed from the camera side; the lock is dropped before the frame lock
        // is taken.
        designName = m_designName;
    }
    MutexLock frameLock(m_frameMutex);
    CacheController::eraseMemoryAtlas(m_engineId, designName);
    m_textAtlasManager.releasePixelBuffers();
    m_drawController->clearMemoryCache();
}

int MapEngine::checkMapArea(const LatLng& point, double level) {
    return m_dataSourceManager.checkMapArea(point, level);
}

std::vector<std::pair<std::string, bool>> MapEngine::designCheck(const LatLng& point,
                                                                    double tolerancePixels) {
    int level = 0;
    Vector3d pixelSize;
    std::string designName;
    {
        MutexLock cameraLock(m_cameraMutex);
        // The zoom is truncated to an integer level, which selects both the tile and the design
        // level.
        level = static_cast<int>(m_coordsManager.getCameraPosition().zoom);
        m_coordsManager.getPixel2FourByteDist(&pixelSize);
        designName = m_designName;
    }
    std::vector<std::pair<std::string, bool>> found;
    MutexLock frameLock(m_frameMutex);
    // The looked-up tile is the one at that level containing the point. Without it or a start-up,
    // the answer is empty.
    const TileRef tile = m_dataSourceManager.getData(UnitConvertor::LatLng2QuadKey(level, point));
    if (!tile || !m_startup) return found;
    DesignController::Pin designs(m_startup->designs);
    double x = 0.0, y = 0.0;
    UnitConvertor::Latlng2FourByte(point, &x, &y);
    // The pixel tolerance becomes world units through the horizontal pixel size.
    for (const std::string& name : UserObjectStore::designCheck(x, y, tolerancePixels * pixelSize.x, *tile)) {
        // A name counts as styled when the current design has a non-empty entry for it at this
        // level.
        const bool styled = !DesignController::getDesign(designName, static_cast<uint8_t>(level), name).empty();
        found.emplace_back(name, styled);
    }
    return found;
}

void MapEngine::setWindowSize(int width, int height) {
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.setWindowSize(width, height, fieldOfView(width, height), m_dpi);
    }
    // The drawers take the GL lock, which is never held with the camera lock;
    // the frame lock keeps a frame from drawing with half of the new size.
    MutexLock frameLock(m_frameMutex);
    // The camera lock is released before the frame lock is taken, so the camera may already show
    // the new size while a frame in progress uses the old drawers.
    m_drawController->setWindowSize(width, height);
}

float MapEngine::calcZoomLevel(double level, double scale) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.calcZoomLevel(level, static_cast<float>(scale));
}

CameraPosition MapEngine::setPosition(const CameraPosition& position, float dx, float dy,
                                         Point anchor) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(position, anchor, dx, dy);
    return m_coordsManager.getCameraPosition();
}

CameraPosition MapEngine::setPositionWithPadding(const CameraPosition& position, float dx,
                                                    float dy, Point anchor, float padX,
                                                    float padY) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(position, anchor, dx, dy);
    const CameraPosition placed = m_coordsManager.getCameraPosition();
    // The padding is added to the anchor, and the camera is moved back by the same padding from
    // there. The position before this shift is returned.
    const Point shifted(anchor.x + static_cast<int>(padX), anchor.y + static_cast<int>(padY));
    m_coordsManager.setPosition(placed, shifted, -padX, -padY);
    return placed;
}

CameraPosition MapEngine::setPosition(const BoundingBox& box, int padding) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(box, padding);
    return m_coordsManager.getCameraPosition();
}

CameraPosition MapEngine::setPosition(const BoundingBox& box, int width, int height) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(box, width, height);
    return m_coordsManager.getCameraPosition();
}

LatLng MapEngine::screen2LatLng(const Point& point) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.screen2LatLng(point);
}

Point MapEngine::LatLng2Screen(const LatLng& latLng) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.LatLng2Screen(latLng);
}

void MapEngine::setMovableArea(const LatLng& southWest, const LatLng& northEast) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setMovableArea(southWest, northEast);
}

int MapEngine::setZoomLevelBeginValue(int level, int value) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.setZoomLevelBeginValue(level, value);
}

int MapEngine::getZoomLevelBeginValue(int level) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.getZoomLevelBeginValue(level);
}

double MapEngine::zoom2Level(double height) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.zoom2Level(height);
}

double MapEngine::level2Zoom(double level) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.level2Zoom(level);
}

double MapEngine::getPixelDistance() {
    MutexLock cameraLock(m_cameraMutex);
    Vector3d pixelSize;
    m_coordsManager.getPixel2FourByteDist(&pixelSize);
    const double latitude = m_coordsManager.getCameraPosition().target.latitude;
    // The horizontal pixel size in world units is turned into metres at the camera's latitude.
    return UnitConvertor::FourByte2Meter(latitude, pixelSize.x);
}

std::array<LatLng, 4> MapEngine::getVisibleRegion() {
    std::array<GLCoord, 4> region;
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.getVisibleRegion(&region);
    }
    std::array<LatLng, 4> corners;
    std::transform(region.begin(), region.end(), corners.begin(), [](const GLCoord& corner) {
        return UnitConvertor::FourByte2LatLng(corner.x, corner.y);
    });
    return corners;
}

std::vector<std::string> MapEngine::getVisibleQuadKeys() {
    std::vector<std::string> keys;
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.getQuadList(&keys);
    return keys;
}

std::vector<std::string> MapEngine::attribution() {
    std::vector<std::string> keys;
    std::array<GLCoord, 4> region;
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.getQuadList(&keys);
        m_coordsManager.getVisibleRegion(&region);
    }
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    // Quad key lengths are zoom levels: the shortest and longest visible keys give the level range
    // that attribution texts are matched against.
    if (!startup || keys.empty()) return {};
    const auto [shortest, longest] =
        std::minmax_element(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
            return a.size() < b.size();
        });
    GLCoord low;
    GLCoord high;
    // The four visible corners are reduced to low and high bounds, which make the box the texts
    // must intersect.
    cornerBounds(region.data(), static_cast<int>(region.size()), low, high);
    const BoundingBox view(UnitConvertor::FourByte2LatLng(low.x, low.y),
                           UnitConvertor::FourByte2LatLng(high.x, high.y));
    return startup->attribution.textsIn(static_cast<int>(shortest->size()),
                                        static_cast<int>(longest->size()), view);
}

std::vector<DataAttribution::Source> MapEngine::attributionSources() const {
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    return startup ? startup->attribution.sources() : std::vector<DataAttribution::Source>();
}

double MapEngine::calcDistance(const LatLng& a, const LatLng& b, double levelA,
                                  double levelB) const {
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    UnitConvertor::Latlng2FourByte(a, &ax, &ay);
    UnitConvertor::Latlng2FourByte(b, &bx, &by);
    // Tiles are measured at the deeper of the two levels. For example, 4 tiles apart with levels
    // 10 and 13 gives sqrt(3*3 + 4*4) = 5.
    const double tileSide = UnitConvertor::getQuadSize(static_cast<int>(std::max(levelA, levelB)));
    const double distance = std::hypot(bx - ax, by - ay) / tileSide;
    const double levelChange = std::fabs(levelA - levelB);
    return levelChange > 0.0 ? std::sqrt(levelChange * levelChange + distance * distance)
                             : distance;
}

int MapEngine::drawMap() {
    // Counters are read around drawFrame without a lock. Any GL calls made meanwhile outside the
    // frame are counted too.
    const GLCallCounter::Counts before = GLCallCounter::snapshot();
    const int answer = drawFrame();
    const GLCallCounter::Counts calls = GLCallCounter::snapshot().since(before);
    // drawFrame takes the frame lock itself, so it is taken again only to read label statistics
    // and store the totals.
    MutexLock frameLock(m_frameMutex);
    const MapDrawController::LabelStatistics& labels = m_drawController->labelStatistics();
    m_frameStatistics = {calls.drawCalls,         calls.programBinds,          calls.textureBinds,
                         calls.capabilityToggles, labels.placementsRun,        labels.placementsReused,
                         labels.labelsTried};
    return answer;
}

VeltarEngine::FrameStatistics MapEngine::lastFrameStatistics() const {
    MutexLock frameLock(m_frameMutex);
    return m_frameStatistics;
}

int MapEngine::drawFrame() {
    const int status = CheckStatus();
    if (status != 0) {
        MutexLock frameLock(m_frameMutex);
        // A failing status still clears the buffer, so no earlier frame stays on screen.
        clearFrame();
        return status;
    }
    // The camera is copied under its own lock before the frame lock is taken. The frame uses this
    // copy throughout, even if the camera moves meanwhile.
    const CameraSnapshot snapshot = takeCameraSnapshot();
    MutexLock frameLock(m_frameMutex);
    const bool newStartup = adoptStartup();
    m_standIns.adoptBackground();
    if (!m_startup) {
        clearFrame();
        return Initializer::kConfigurationFailed;
    }
    DesignController::Pin designs(m_startup->designs);
    // Atlases and drawables made with the designs of an earlier start-up go.
    if (newStartup) CacheController::eraseMemoryAtlas(m_engineId, snapshot.designName);
    if (snapshot.designChanged || newStartup) applyDesign(snapshot.designName);
    setFrameCamera(snapshot);
    // The buffer is cleared after the camera is set, which resets the organizer's overlap area to
    // the window size.
    clearFrame();

    // The cache is checked before lookup, so the visible tiles fit without evicting each other.
    checkCacheFits(snapshot.quadKeys.size());
    const TileLookup lookup = lookUpTiles(snapshot.quadKeys);
    std::vector<TileRef> ancestors;
    // Keys known to have no data are stood in for by ancestor tiles. Ancestors still unknown are
    // requested by requestTiles.
    const StandIns standIns = m_standIns.findStandIns(lookup.absent, &ancestors);
    bool tilesComplete = requestTiles(snapshot.quadKeys, lookup, standIns);
    if (!lookup.missing.empty()) m_standIns.drawQuadLine(lookup.missing, &ancestors);
    // Each drawing call is on the left of &&, so it runs even when an earlier step was incomplete.
    tilesComplete = m_standIns.drawStandIns(standIns) && tilesComplete;
    tilesComplete = drawTiles(lookup) && tilesComplete;
    // The visible keys cover the visible region: with each of them drawn
    // from its own tile, the tiles cover the view.
    const bool tilesFillView = snapshot.groundFillsView && lookup.missing.empty() && lookup.absent.empty();
    // The ground layer is told whether the tiles alone cover the view.
    m_drawController->finishLayer(tilesFillView);
    // Floor plans lie over the map and under the application's objects.
    IndoorStep::Frame indoor;
    tilesComplete = m_indoorStep.drawIndoor(snapshot.quadKeys, snapshot.position.target, &indoor) && tilesComplete;
    drawUserObjects();
    // Without a design set there are no labels to wait for. Floor labels are
    // placed first, so that the map's labels keep off the drawn buildings.
    const bool textComplete = snapshot.designName.empty() ||
                              (m_indoorStep.drawIndoorText(snapshot.designName, indoor) &&
                               drawText(snapshot.designName, lookup, standIns));
    drawUserLabels();
    m_labelTiles = std::move(ancestors);
    for (const auto& entry : lookup.tiles) m_labelTiles.push_back(entry.second);
    reportOutOfArea(snapshot.outOfArea);
    return tilesComplete && textComplete ? VeltarEngine::kFrameComplete : VeltarEngine::kFrameIncomplete;
}

bool MapEngine::drawTiles(const TileLookup& lookup) {
    bool complete = true;
    for (const auto& [key, tile] : lookup.tiles) {
        // Each tile is drawn even after another reports incomplete.
        complete = m_drawController->draw(tile.get(), key, false) && complete;
    }
    return complete;
}

void MapEngine::clearFrame() {
    m_drawController->clearBuffer();
    MapObjectOrganizer& organizer = m_drawController->getOrganizer();
    // The overlap area is reset to the window, and earlier map points are cleared, before any
    // labels are registered.
    organizer.setOverlapArea(m_drawController->getWindowWidth(), m_drawController->getWindowHeight());
    organizer.clearMapPoint();
}

void MapEngine::setFrameCamera(const CameraSnapshot& snapshot) {
    m_drawController->setPixelDistance(snapshot.pixelSize.x, snapshot.pixelSize.y);
    m_drawController->getOrganizer().setFragmentDistance(snapshot.pixelSize.x, snapshot.pixelSize.y);
    // The near-left corner of the view is the origin of the frame's floats.
    const GLCoord& origin = snapshot.region[1];
    m_drawController->setCamera(snapshot.camera, origin.x, origin.y, snapshot.position.bearing,
                               snapshot.position.tilt, snapshot.position.zoom);
    m_drawController->setVisibleRegion(snapshot.region.data());
}

bool MapEngine::drawText(const std::string& designName, const TileLookup& lookup,
                            const StandIns& standIns) {
    std::vector<std::string> keys = lookup.found;
    std::map<std::string, const K7DataGroup*> groups;
    for (const auto& [key, tile] : lookup.tiles) groups.emplace(key, tile.get());
    // Visible keys never overlap, so a stand-in is never a found tile too.
    LabelClips clips;
    for (const auto& [ancestor, standIn] : standIns.byAncestor) {
        keys.push_back(ancestor);
        groups.emplace(ancestor, standIn.first);
        clips.emplace(ancestor, standIn.second);
    }
    AtlasPlacementMap placements;
    AtlasImageMap images;
    // The first pass asks for placements only; pixels are fetched in a second pass for the keys
    // this frame's budget allows.
    m_textAtlasManager.getAtlas(designName, keys, placements, images, {});
    const std::vector<std::string> withPixels = labelPixelsForFrame(images);
    if (!withPixels.empty()) m_textAtlasManager.getAtlas(designName, withPixels, placements, images, withPixels);
    std::vector<std::string> remaining;
    for (const std::string& key : keys) {
        // Keys still without a placement are requested in the background, and the frame reports
        // its labels incomplete.
        if (placements.count(key) == 0) remaining.push_back(key);
    }
    if (!remaining.empty()) m_textAtlasManager.getAtlasRequest(designName, remaining, groups);
    const bool labelsDrawn = m_drawController->drawPoint(groups, placements, images, withPixels, clips);
    // Pixel buffers are handed back after drawPoint has uploaded them.
    m_textAtlasManager.giveBackPixels(images);
    return remaining.empty() && labelsDrawn;
}

std::vector<std::string> MapEngine::labelPixelsForFrame(const AtlasImageMap& images) const {
    std::vector<std::string> withPixels;
    size_t bytes = 0;
    for (const auto& [key, tileImages] : images) {
        if (m_drawController->hasTextTextures(key)) continue;
        size_t tileBytes = 0;
        // Each image counts four bytes per pixel; for example, 256x128 counts 131072 bytes.
        for (const AtlasImage& image : tileImages) tileBytes += size_t{image.width} * image.height * 4;
        // The first key needing pixels is always taken, even over budget, so labels always
        // progress. The scan stops at the first key that would overflow, and later smaller ones
        // wait for another frame.
        if (!withPixels.empty() && bytes + tileBytes > kLabelPixelBytesPerFrame) break;
        bytes += tileBytes;
        withPixels.push_back(key);
    }
    return withPixels;
}

void MapEngine::reportOutOfArea(bool outOfArea) {
    if (!outOfArea) {
        m_outOfAreaReported = false;
        return;
    }
    // Out of area is reported once on entering it; leaving it re-arms the report.
    if (m_outOfAreaReported) return;
    m_outOfAreaReported = true;
    NativeBridge::onOutOfArea(m_engineId);
}

MapEngine::TileLookup MapEngine::lookUpTiles(const std::vector<std::string>& keys) {
    TileLookup lookup;
    for (const std::string& key : keys) {
        TileRef tile = m_dataSourceManager.getData(key);
        if (!tile) {
            (m_dataSourceManager.isAbsent(key) ? lookup.absent : lookup.missing).push_back(key);
            continue;
        }
        lookup.tiles[key] = std::move(tile);
        lookup.found.push_back(key);
    }
    return lookup;
}

bool MapEngine::requestTiles(const std::vector<std::string>& visible, const TileLookup& lookup,
                                const StandIns& standIns) {
    // While any visible tile or needed ancestor is missing, only those are requested, and
    // prefetching waits.
    if (!lookup.missing.empty() || !standIns.unknown.empty()) {
        std::vector<std::string> wanted = lookup.missing;
        wanted.insert(wanted.end(), standIns.unknown.begin(), standIns.unknown.end());
        m_dataSourceManager.getDataRequest(wanted);
        return false;
    }
    const std::vector<std::string> ancestors = ancestorsToPrefetch(visible);
    if (!ancestors.empty()) m_dataSourceManager.getDataRequest(ancestors);
    return true;
}

std::vector<std::string> MapEngine::ancestorsToPrefetch(const std::vector<std::string>& keys) {
    std::vector<std::string> ancestors;
    for (const std::string& key : keys) {
        std::string ancestor = key;
        // Each step drops two characters, as long as at least three remain. For example, "01230"
        // yields "012" then "0", while "0123" yields only "01".
        for (int step = 0; step < kPrefetchSteps && ancestor.size() >= kShortestPrefetchedFrom; ++step) {
            ancestor.resize(ancestor.size() - kPrefetchStep);
            if (std::find(ancestors.begin(), ancestors.end(), ancestor) == ancestors.end() &&
                !m_dataSourceManager.inMemory(ancestor)) {
                ancestors.push_back(ancestor);
            }
        }
    }
    return ancestors;
}

MapEngine::CameraSnapshot MapEngine::takeCameraSnapshot() {
    CameraSnapshot snapshot;
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.getQuadList(&snapshot.quadKeys);
    m_coordsManager.getCameraCoord(&snapshot.camera);
    m_coordsManager.getVisibleRegion(&snapshot.region);
    m_coordsManager.getPixel2FourByteDist(&snapshot.pixelSize);
    snapshot.position = m_coordsManager.getCameraPosition();
    snapshot.outOfArea = m_coordsManager.isOutOfArea();
    snapshot.groundFillsView = m_coordsManager.groundFillsView();
    snapshot.designName = m_designName;
    snapshot.designChanged = m_designChanged;
    // The flag is cleared with the copy, so exactly one frame applies each design change.
    m_designChanged = false;
    return snapshot;
}

std::vector<std::string> MapEngine::getUserObjectID(const LatLng& point, double tolerancePixels) {
    Vector3d pixelSize;
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.getPixel2FourByteDist(&pixelSize);
    }
    double x = 0.0, y = 0.0;
    UnitConvertor::Latlng2FourByte(point, &x, &y);
    // The tolerance in pixels becomes world units through the horizontal pixel size.
    return m_userData->getUserObjectID(x, y, tolerancePixels * pixelSize.x);
}

UserDataController& MapEngine::getUserDataController() { return *m_userData; }

void MapEngine::setUserObjectRegionVisible(bool visible) { m_userRegionVisible = visible; }

void MapEngine::drawUserObjects() {
    // Objects the application let go of are freed here, where the GL
    // context is current.
    const std::vector<std::shared_ptr<GLObject>> retired = m_userData->takeRetired();
    MapDrawController& draw = *m_drawController;
    // The flag is read once, so the whole frame draws regions consistently.
    const bool regions = m_userRegionVisible;
    draw.startDepthLayer(true);
    m_userData->withObjects([&draw, regions](const UserObjectStore::Objects& objects) {
        TransparentObjects transparent;
        drawOpaqueFirst(objects.polylines, [&draw](const auto& line) { draw.drawUserPolygonLine(line); },
                        transparent);
        drawOpaqueFirst(objects.groundOverlays,
                        [&draw](const auto& overlay) { draw.drawUserGroundOverlay(overlay); }, transparent);
        drawOpaqueFirst(objects.polygons, [&draw](const auto& polygon) { draw.drawUserPolygon(polygon); },
                        transparent);
        drawOpaqueFirst(objects.circles, [&draw](const auto& circle) { draw.drawUserCircle(circle); },
                        transparent);
        // Transparent objects of every kind are drawn after all opaque ones, ordered by ascending
        // z-index.
        for (const auto& entry : transparent) entry.second();
        if (regions) drawUserObjectRegion(draw, objects);
        // A new depth layer puts the accuracy circle above everything drawn before it.
        draw.startDepthLayer(true);
        draw.drawUserCircle(objects.accuracyCircle);
    });
    draw.startDepthLayer(false);
}

void MapEngine::drawUserLabels() {
    MapDrawController& draw = *m_drawController;
    MapObjectOrganizer& organizer = draw.getOrganizer();
    // The organizer is reset again, so the user labels and location icon are placed apart from the
    // map points placed earlier in the frame.
    organizer.setOverlapArea(draw.getWindowWidth(), draw.getWindowHeight());
    organizer.clearMapPoint();
    draw.startDepthLayer(false);
    m_userData->withObjects([&draw, &organizer](const UserObjectStore::Objects& objects) {
        for (const auto& entry : objects.labels) {
            // Each label's shown state is restored before the organizer places it again for this
            // frame.
            entry.second->restoreShown();
            draw.registrateUserPoint(entry.second);
        }
        objects.myLocationIcon->restoreShown();
        draw.registrateUserPoint(objects.myLocationIcon);
        organizer.registratePointData();
        draw.drawUserPoint();
    });
}

}  // namespace qiv

#include "VeltarEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "AuthManager.h"
#include "CacheController.h"
#include "DesignController.h"
#include "GLCircleObject.h"
#include "GLMapObjectOrganizer.h"
#include "GLPolygonObject.h"
#include "Initializer.h"
#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataLn4.h"
#include "K7DataLng.h"
#include "K7DataQak.h"
#include "K7DataTile.h"
#include "Log.h"
#include "MapDrawController.h"
#include "NativeBridge.h"
#include "UnitConvertor.h"
#include "UserDataController.h"
#include "UserGroundOverlayObject.h"

namespace qiv {

namespace {
// Field of view stored with the window size for landscape and portrait surfaces.
const float kLandscapeFieldOfView = 63.74237060546875f;
const float kPortraitFieldOfView = 90.0f;

float fieldOfView(int width, int height) {
    return height < width ? kLandscapeFieldOfView : kPortraitFieldOfView;
}
// Ancestors prefetched for zooming out: two steps of two levels each.
const size_t kPrefetchStep = 2;
const int kPrefetchSteps = 2;
// Ancestors are shortened from keys of at least this length.
const size_t kShortestPrefetchedFrom = 3;
// The shortest key an ancestor search tries.
const size_t kShortestAncestor = 2;

// Objects drawn after the opaque ones, by ascending z-index, equal ones in
// the order they were collected.
using TransparentObjects = std::multimap<float, std::function<void()>>;

// Draws every opaque object of a kind in id order and collects the others.
template <class Kind, class Draw>
void drawOpaqueFirst(const Kind& kind, Draw draw, TransparentObjects& transparent) {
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
    if (ring.size() < 6) return;
    auto region = std::make_shared<GLPolygonObject>();
    if (region->initialize(id + "_region", kRegionZIndex, ring, holes, kNoColor.data(), kRegionColor.data(),
                           static_cast<float>(kRegionOutlineWidth), true)) {
        draw.drawUserPolygon(region);
    }
}

// The hit area of every label, ground overlay, polygon and polyline.
void drawUserObjectRegion(MapDrawController& draw, const UserDataController::Objects& objects) {
    for (const auto& [id, label] : objects.labels) drawRegionArea(draw, id, label->getUserPointBoundingBox4(), {});
    for (const auto& [id, overlay] : objects.groundOverlays) drawRegionArea(draw, id, overlay->getRotatedOutline(), {});
    for (const auto& [id, polygon] : objects.polygons) {
        drawRegionArea(draw, id, polygon->getUserOutline(), polygon->getUserHoles());
    }
    for (const auto& [id, line] : objects.polylines) {
        auto region = std::make_shared<GLLinePolygonObject>();
        region->initialize(id + "_region", kRegionZIndex, line->getUserOriginalVertices(), kRegionColor.data(), 0,
                           0, true, static_cast<float>(kRegionOutlineWidth));
        draw.drawUserPolygonLine(region);
    }
}
}  // namespace

VeltarEngine::VeltarEngine(const std::string& engineId)
    : m_engineId(engineId),
      m_drawController(std::make_unique<MapDrawController>()),
      m_textAtlasManager(engineId),
      m_userData(std::make_unique<UserDataController>()),
      m_detailTiles([this](const std::vector<std::string>& keys) {
          std::map<std::string, K7DataCtg*> tiles;
          m_dataSourceManager.getDetail(keys, &tiles);
          return tiles;
      }) {
    MutexLock frameLock(m_frameMutex);
    buildPlaceholderTile();
}

VeltarEngine::~VeltarEngine() { CacheController::eraseMemoryAtlas(m_engineId); }

void VeltarEngine::buildPlaceholderTile() {
    m_placeholderTile = std::make_unique<K7DataCtg>();
    auto* header = new K7DataCtg();
    m_placeholderKey = new K7DataQak();
    header->addContents(m_placeholderKey);
    m_placeholderTile->addContents(header);
    auto* body = new K7DataCtg();
    for (size_t section = 0; section < K7DataTile::SECTION_COUNT; ++section) body->addContents(new K7DataCtg());
    m_placeholderTile->addContents(body);
    auto* outline = new K7DataLng();
    auto* lines = new K7DataCtg();
    m_placeholderOutline = new K7DataLn4();
    lines->addContents(m_placeholderOutline);
    outline->addContents(lines);
    auto* name = new K7DataDcn();
    name->editContents() = GLMapObjectOrganizer::QUAD_LINE;
    outline->addContents(name);
    K7DataTile::section(m_placeholderTile.get(), K7DataTile::BACKGROUND_SECTION)->addContents(outline);
}

int VeltarEngine::CheckStatus() {
    const int startup = Initializer::m_status;
    return startup != 0 ? startup : AuthManager::getStatus();
}

int VeltarEngine::initializeMap(const std::string& designName) {
    MutexLock cameraLock(m_cameraMutex);
    const int status = CheckStatus();
    if (status != 0) return status;
    MutexLock frameLock(m_frameMutex);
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
    m_designChanged = false;
    if (!designName.empty()) CacheController::createMemoryAtlas(m_engineId, designName);
    return 0;
}

void VeltarEngine::applyDesign(const std::string& designName) {
    DesignController::Pin designs(m_startup->designs);
    m_drawController->clearTextTextures();
    m_drawController->registrateIconTexture(m_startup->global.get(), designName);
    m_drawController->getOrganizer().setDesignName(designName);
}

bool VeltarEngine::adoptStartup() {
    std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    if (!startup || startup == m_startup) return false;
    m_startup = std::move(startup);
    m_setting = m_startup->setting;
    m_dataSourceManager.setInitParams(m_setting.mode, m_setting, m_startup->cid, m_startup->div,
                                      m_startup->lVersion, m_startup->gVersion);
    return true;
}

void VeltarEngine::checkCacheFits(size_t keys) {
    const int needed = static_cast<int>(std::min<size_t>(keys, INT_MAX / 2)) * 2;
    if (needed <= CacheController::memoryCapacity()) {
        m_cacheTooSmallReported = false;
        return;
    }
    const bool fits = CacheController::reserveMemory(needed);
    if (!m_cacheTooSmallReported) {
        K7D_LOG_WARNING("view lists more tiles than half the memory cache held; keys:", keys,
                        "capacity now:", CacheController::memoryCapacity());
    }
    m_cacheTooSmallReported = !fits;
}

void VeltarEngine::setDesignFileName(const std::string& name) {
    {
        MutexLock cameraLock(m_cameraMutex);
        if (name == m_designName) return;
        m_designName = name;
        m_designChanged = true;
    }
    CacheController::createMemoryAtlas(m_engineId, name);
}

std::vector<std::string> VeltarEngine::getDesignFileNameList() const {
    return DesignController::getDesignFileList();
}

void VeltarEngine::setDensity(int dpi) {
    {
        MutexLock cameraLock(m_cameraMutex);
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
        width = m_drawController->getWindowWidth();
        height = m_drawController->getWindowHeight();
    }
    if (width <= 0 || height <= 0) return;
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setWindowSize(width, height, fieldOfView(width, height), m_dpi);
}

void VeltarEngine::setFontPath(const std::map<std::string, std::string>& fonts) {
    // Frames use the label atlases under the frame lock.
    m_userData->setFontPath(fonts);
    MutexLock frameLock(m_frameMutex);
    m_textAtlasManager.setFontPath(fonts);
}

void VeltarEngine::clearMemoryCache() {
    std::string designName;
    {
        MutexLock cameraLock(m_cameraMutex);
        designName = m_designName;
    }
    MutexLock frameLock(m_frameMutex);
    CacheController::eraseMemoryAtlas(m_engineId, designName);
    m_textAtlasManager.releasePixelBuffers();
    m_drawController->clearMemoryCache();
}

bool VeltarEngine::checkMapArea(const LatLng& point, double level) {
    return m_dataSourceManager.checkMapArea(point, level) == 1;
}

std::vector<std::pair<std::string, bool>> VeltarEngine::designCheck(const LatLng& point,
                                                                    double tolerancePixels) {
    int level = 0;
    Vector3d pixelSize;
    std::string designName;
    {
        MutexLock cameraLock(m_cameraMutex);
        level = static_cast<int>(m_coordsManager.getCameraPosition().zoom);
        m_coordsManager.getPixel2FourByteDist(&pixelSize);
        designName = m_designName;
    }
    std::vector<std::pair<std::string, bool>> found;
    MutexLock frameLock(m_frameMutex);
    const TileRef tile = m_dataSourceManager.getData(UnitConvertor::LatLng2QuadKey(level, point));
    if (!tile || !m_startup) return found;
    DesignController::Pin designs(m_startup->designs);
    double x = 0.0, y = 0.0;
    UnitConvertor::Latlng2FourByte(point, &x, &y);
    for (const std::string& name : UserDataController::designCheck(x, y, tolerancePixels * pixelSize.x, *tile)) {
        const bool styled = !DesignController::getDesign(designName, static_cast<uint8_t>(level), name).empty();
        found.emplace_back(name, styled);
    }
    return found;
}

void VeltarEngine::setWindowSize(int width, int height) {
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.setWindowSize(width, height, fieldOfView(width, height), m_dpi);
    }
    // The drawers take the GL lock, which is never held with the camera lock;
    // the frame lock keeps a frame from drawing with half of the new size.
    MutexLock frameLock(m_frameMutex);
    m_drawController->setWindowSize(width, height);
}

float VeltarEngine::calcZoomLevel(double level, double scale) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.calcZoomLevel(level, static_cast<float>(scale));
}

CameraPosition VeltarEngine::setPosition(const CameraPosition& position, float dx, float dy,
                                         Point anchor) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(position, anchor, dx, dy);
    return m_coordsManager.getCameraPosition();
}

CameraPosition VeltarEngine::setPositionWithPadding(const CameraPosition& position, float dx,
                                                    float dy, Point anchor, float padX,
                                                    float padY) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(position, anchor, dx, dy);
    const CameraPosition placed = m_coordsManager.getCameraPosition();
    const Point shifted(anchor.x + static_cast<int>(padX), anchor.y + static_cast<int>(padY));
    m_coordsManager.setPosition(placed, shifted, -padX, -padY);
    return placed;
}

CameraPosition VeltarEngine::setPosition(const BoundingBox& box, int padding) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(box, padding);
    return m_coordsManager.getCameraPosition();
}

CameraPosition VeltarEngine::setPosition(const BoundingBox& box, int width, int height) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setPosition(box, width, height);
    return m_coordsManager.getCameraPosition();
}

LatLng VeltarEngine::screen2LatLng(const Point& point) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.screen2LatLng(point);
}

Point VeltarEngine::LatLng2Screen(const LatLng& latLng) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.LatLng2Screen(latLng);
}

void VeltarEngine::setMovableArea(const LatLng& southWest, const LatLng& northEast) {
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.setMovableArea(southWest, northEast);
}

int VeltarEngine::setZoomLevelBeginValue(int level, int value) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.setZoomLevelBeginValue(level, value);
}

int VeltarEngine::getZoomLevelBeginValue(int level) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.getZoomLevelBeginValue(level);
}

double VeltarEngine::zoom2Level(double height) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.zoom2Level(height);
}

double VeltarEngine::level2Zoom(double level) {
    MutexLock cameraLock(m_cameraMutex);
    return m_coordsManager.level2Zoom(level);
}

double VeltarEngine::getPixelDistance() {
    MutexLock cameraLock(m_cameraMutex);
    Vector3d pixelSize;
    m_coordsManager.getPixel2FourByteDist(&pixelSize);
    const double latitude = m_coordsManager.getCameraPosition().target.latitude;
    return UnitConvertor::FourByte2Meter(latitude, pixelSize.x);
}

std::array<LatLng, 4> VeltarEngine::getVisibleRegion() {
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

std::vector<std::string> VeltarEngine::getVisibleQuadKeys() {
    std::vector<std::string> keys;
    MutexLock cameraLock(m_cameraMutex);
    m_coordsManager.getQuadList(&keys);
    return keys;
}

std::vector<std::string> VeltarEngine::attribution() {
    std::vector<std::string> keys;
    std::array<GLCoord, 4> region;
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.getQuadList(&keys);
        m_coordsManager.getVisibleRegion(&region);
    }
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    if (!startup || keys.empty()) return {};
    const auto [shortest, longest] =
        std::minmax_element(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
            return a.size() < b.size();
        });
    GLCoord low;
    GLCoord high;
    cornerBounds(region.data(), static_cast<int>(region.size()), low, high);
    const BoundingBox view(UnitConvertor::FourByte2LatLng(low.x, low.y),
                           UnitConvertor::FourByte2LatLng(high.x, high.y));
    return startup->attribution.textsIn(static_cast<int>(shortest->size()),
                                        static_cast<int>(longest->size()), view);
}

std::vector<DataAttribution::Source> VeltarEngine::attributionSources() const {
    const std::shared_ptr<const Initializer::Startup> startup = Initializer::current();
    return startup ? startup->attribution.sources() : std::vector<DataAttribution::Source>();
}

double VeltarEngine::calcDistance(const LatLng& a, const LatLng& b, double levelA,
                                  double levelB) const {
    double ax = 0.0;
    double ay = 0.0;
    double bx = 0.0;
    double by = 0.0;
    UnitConvertor::Latlng2FourByte(a, &ax, &ay);
    UnitConvertor::Latlng2FourByte(b, &bx, &by);
    const double tileSide = UnitConvertor::getQuadSize(static_cast<int>(std::max(levelA, levelB)));
    const double distance = std::hypot(bx - ax, by - ay) / tileSide;
    const double levelChange = std::fabs(levelA - levelB);
    return levelChange > 0.0 ? std::sqrt(levelChange * levelChange + distance * distance)
                             : distance;
}

int VeltarEngine::drawMap() {
    const int status = CheckStatus();
    if (status != 0) {
        MutexLock frameLock(m_frameMutex);
        clearFrame();
        return status;
    }
    const CameraSnapshot snapshot = takeCameraSnapshot();
    MutexLock frameLock(m_frameMutex);
    const bool newStartup = adoptStartup();
    adoptBackground();
    if (!m_startup) {
        clearFrame();
        return Initializer::kConfigurationFailed;
    }
    DesignController::Pin designs(m_startup->designs);
    // Atlases and drawables made with the designs of an earlier start-up go.
    if (newStartup) CacheController::eraseMemoryAtlas(m_engineId, snapshot.designName);
    if (snapshot.designChanged || newStartup) applyDesign(snapshot.designName);
    setFrameCamera(snapshot);
    clearFrame();

    checkCacheFits(snapshot.quadKeys.size());
    const TileLookup lookup = lookUpTiles(snapshot.quadKeys);
    std::vector<TileRef> ancestors;
    const StandIns standIns = findStandIns(lookup.absent, &ancestors);
    bool tilesComplete = requestTiles(snapshot.quadKeys, lookup, standIns);
    if (!lookup.missing.empty()) drawQuadLine(lookup.missing, &ancestors);
    tilesComplete = drawStandIns(standIns) && tilesComplete;
    for (const auto& [key, tile] : lookup.tiles) {
        tilesComplete = m_drawController->draw(tile.get(), key, false) && tilesComplete;
    }
    // The visible keys cover the visible region: with each of them drawn
    // from its own tile, the tiles cover the view.
    const bool tilesFillView = snapshot.groundFillsView && lookup.missing.empty() && lookup.absent.empty();
    m_drawController->finishLayer(tilesFillView);
    // Floor plans lie over the map and under the application's objects.
    IndoorFrame indoor;
    tilesComplete = drawIndoor(snapshot, &indoor) && tilesComplete;
    drawUserObjects();
    // Without a design set there are no labels to wait for. Floor labels are
    // placed first, so that the map's labels keep off the drawn buildings.
    const bool textComplete = snapshot.designName.empty() ||
                              (drawIndoorText(snapshot.designName, indoor) &&
                               drawText(snapshot.designName, lookup, standIns));
    drawUserLabels();
    reportOutOfArea(snapshot.outOfArea);
    return tilesComplete && textComplete ? kFrameComplete : kFrameIncomplete;
}

void VeltarEngine::clearFrame() {
    m_drawController->clearBuffer();
    MapObjectOrganizer& organizer = m_drawController->getOrganizer();
    organizer.setOverlapArea(m_drawController->getWindowWidth(), m_drawController->getWindowHeight());
    organizer.clearMapPoint();
}

void VeltarEngine::setFrameCamera(const CameraSnapshot& snapshot) {
    m_drawController->setPixelDistance(snapshot.pixelSize.x, snapshot.pixelSize.y);
    m_drawController->getOrganizer().setFragmentDistance(snapshot.pixelSize.x, snapshot.pixelSize.y);
    // The near-left corner of the view is the origin of the frame's floats.
    const GLCoord& origin = snapshot.region[1];
    m_drawController->setCamera(snapshot.camera, origin.x, origin.y, snapshot.position.bearing,
                               snapshot.position.tilt, snapshot.position.zoom);
    m_drawController->setVisibleRegion(snapshot.region.data());
}

void VeltarEngine::drawQuadLine(const std::vector<std::string>& missing, std::vector<TileRef>* held) {
    for (const std::string& key : missing) {
        m_placeholderKey->editContents() = key;
        double x = 0.0;
        double y = 0.0;
        UnitConvertor::QuadKey2FourByte(key, &x, &y);
        const double side = UnitConvertor::getQuadSize(static_cast<int>(key.size()));
        GeoDataLine& outline = m_placeholderOutline->editContents();
        outline.clear();
        outline.addCoord(x, y);
        outline.addCoord(x, y + side);
        outline.addCoord(x + side, y + side);
        outline.addCoord(x + side, y);
        outline.addCoord(x, y);
        entryAncestor(key, held);
        m_drawController->draw(m_placeholderTile.get(), key, false);
    }
}

void VeltarEngine::entryAncestor(const std::string& key, std::vector<TileRef>* held) {
    for (std::string ancestor = key; ancestor.size() >= kShortestAncestor; ancestor.pop_back()) {
        if (K7DataGroup* tile = backgroundTile(ancestor)) {
            m_drawController->entry(tile, ancestor);
            return;
        }
        // The frame's look-up has just missed the key itself; asking again
        // would let a tile that arrives meanwhile into a frame that reports
        // it missing.
        if (ancestor == key) continue;
        if (TileRef tile = m_dataSourceManager.getData(ancestor)) {
            m_drawController->entry(tile.get(), ancestor);
            held->push_back(std::move(tile));
            return;
        }
    }
}

void VeltarEngine::adoptBackground() {
    TileRef background = Initializer::background();
    // The map held here cannot be freed, so an equal pointer is the same map.
    if (background == m_background) return;
    m_backgroundTiles.clear();
    if (background) {
        for (K7DataBase* child : background->getContents()) {
            auto* tile = dynamic_cast<K7DataGroup*>(child);
            if (tile) m_backgroundTiles.emplace(K7DataTile::quadKey(tile), tile);
        }
    }
    m_background = std::move(background);
}

K7DataGroup* VeltarEngine::backgroundTile(const std::string& key) {
    const auto found = m_backgroundTiles.find(key);
    return found == m_backgroundTiles.end() ? nullptr : found->second;
}

bool VeltarEngine::drawText(const std::string& designName, const TileLookup& lookup,
                            const StandIns& standIns) {
    std::vector<std::string> keys = lookup.found;
    std::map<std::string, K7DataGroup*> groups;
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
    m_textAtlasManager.getAtlas(designName, keys, placements, images, {});
    const std::vector<std::string> withPixels = labelPixelsForFrame(images);
    if (!withPixels.empty()) m_textAtlasManager.getAtlas(designName, withPixels, placements, images, withPixels);
    std::vector<std::string> remaining;
    for (const std::string& key : keys) {
        if (placements.count(key) == 0) remaining.push_back(key);
    }
    if (!remaining.empty()) m_textAtlasManager.getAtlasRequest(designName, remaining, groups);
    const bool labelsDrawn = m_drawController->drawPoint(groups, placements, images, withPixels, clips);
    m_textAtlasManager.giveBackPixels(images);
    return remaining.empty() && labelsDrawn;
}

std::vector<std::string> VeltarEngine::labelPixelsForFrame(const AtlasImageMap& images) const {
    std::vector<std::string> withPixels;
    size_t bytes = 0;
    for (const auto& [key, tileImages] : images) {
        if (m_drawController->hasTextTextures(key)) continue;
        size_t tileBytes = 0;
        for (const AtlasImage& image : tileImages) tileBytes += size_t{image.width} * image.height * 4;
        if (!withPixels.empty() && bytes + tileBytes > kLabelPixelBytesPerFrame) break;
        bytes += tileBytes;
        withPixels.push_back(key);
    }
    return withPixels;
}

void VeltarEngine::reportOutOfArea(bool outOfArea) {
    if (!outOfArea) {
        m_outOfAreaReported = false;
        return;
    }
    if (m_outOfAreaReported) return;
    m_outOfAreaReported = true;
    NativeBridge::onOutOfArea(m_engineId);
}

VeltarEngine::TileLookup VeltarEngine::lookUpTiles(const std::vector<std::string>& keys) {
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

bool VeltarEngine::requestTiles(const std::vector<std::string>& visible, const TileLookup& lookup,
                                const StandIns& standIns) {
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

VeltarEngine::StandIns VeltarEngine::findStandIns(const std::vector<std::string>& absent,
                                                  std::vector<TileRef>* held) {
    StandIns standIns;
    for (const std::string& key : absent) findStandIn(key, &standIns, held);
    return standIns;
}

void VeltarEngine::findStandIn(const std::string& key, StandIns* standIns, std::vector<TileRef>* held) {
    for (std::string ancestor = key.substr(0, key.size() - 1); !ancestor.empty(); ancestor.pop_back()) {
        auto known = standIns->byAncestor.find(ancestor);
        if (known != standIns->byAncestor.end()) {
            known->second.second.push_back(key);
            return;
        }
        if (m_dataSourceManager.isAbsent(ancestor)) continue;
        if (K7DataGroup* tile = availableTile(ancestor, held)) {
            standIns->byAncestor[ancestor] = {tile, {key}};
            return;
        }
        std::vector<std::string>& unknown = standIns->unknown;
        if (std::find(unknown.begin(), unknown.end(), ancestor) == unknown.end()) unknown.push_back(ancestor);
    }
}

K7DataGroup* VeltarEngine::availableTile(const std::string& key, std::vector<TileRef>* held) {
    if (K7DataGroup* tile = backgroundTile(key)) return tile;
    TileRef tile = m_dataSourceManager.getData(key);
    if (!tile) return nullptr;
    held->push_back(tile);
    return tile.get();
}

bool VeltarEngine::drawStandIns(const StandIns& standIns) {
    bool complete = true;
    for (const auto& [ancestor, standIn] : standIns.byAncestor) {
        complete = m_drawController->drawClipped(standIn.first, ancestor, standIn.second) && complete;
    }
    return complete;
}

std::vector<std::string> VeltarEngine::ancestorsToPrefetch(const std::vector<std::string>& keys) {
    std::vector<std::string> ancestors;
    for (const std::string& key : keys) {
        std::string ancestor = key;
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

VeltarEngine::CameraSnapshot VeltarEngine::takeCameraSnapshot() {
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
    m_designChanged = false;
    return snapshot;
}

std::vector<std::string> VeltarEngine::getUserObjectID(const LatLng& point, double tolerancePixels) {
    Vector3d pixelSize;
    {
        MutexLock cameraLock(m_cameraMutex);
        m_coordsManager.getPixel2FourByteDist(&pixelSize);
    }
    double x = 0.0, y = 0.0;
    UnitConvertor::Latlng2FourByte(point, &x, &y);
    return m_userData->getUserObjectID(x, y, tolerancePixels * pixelSize.x);
}

void VeltarEngine::setUserObjectRegionVisible(bool visible) { m_userRegionVisible = visible; }

void VeltarEngine::drawUserObjects() {
    // Objects the application let go of are freed here, where the GL
    // context is current.
    const std::vector<std::shared_ptr<GLObject>> retired = m_userData->takeRetired();
    MapDrawController& draw = *m_drawController;
    const bool regions = m_userRegionVisible;
    draw.startDepthLayer(true);
    m_userData->withObjects([&draw, regions](const UserDataController::Objects& objects) {
        TransparentObjects transparent;
        drawOpaqueFirst(objects.polylines, [&draw](const auto& line) { draw.drawUserPolygonLine(line); },
                        transparent);
        drawOpaqueFirst(objects.groundOverlays,
                        [&draw](const auto& overlay) { draw.drawUserGroundOverlay(overlay); }, transparent);
        drawOpaqueFirst(objects.polygons, [&draw](const auto& polygon) { draw.drawUserPolygon(polygon); },
                        transparent);
        drawOpaqueFirst(objects.circles, [&draw](const auto& circle) { draw.drawUserCircle(circle); },
                        transparent);
        for (const auto& entry : transparent) entry.second();
        if (regions) drawUserObjectRegion(draw, objects);
        draw.startDepthLayer(true);
        draw.drawUserCircle(objects.accuracyCircle);
    });
    draw.startDepthLayer(false);
}

void VeltarEngine::drawUserLabels() {
    MapDrawController& draw = *m_drawController;
    MapObjectOrganizer& organizer = draw.getOrganizer();
    organizer.setOverlapArea(draw.getWindowWidth(), draw.getWindowHeight());
    organizer.clearMapPoint();
    draw.startDepthLayer(false);
    m_userData->withObjects([&draw, &organizer](const UserDataController::Objects& objects) {
        for (const auto& entry : objects.labels) {
            entry.second->restoreShown();
            draw.registrateUserPoint(entry.second);
        }
        objects.myLocationIcon->restoreShown();
        draw.registrateUserPoint(objects.myLocationIcon);
        organizer.registratePointData();
        draw.drawUserPoint();
    });
}

void VeltarEngine::setIndoorEnabled(bool enabled) { m_indoorEnabled = enabled; }

void VeltarEngine::selectLayer(int floor) { m_selectedFloor = floor; }

std::vector<BuildingInfo> VeltarEngine::getFocusedBuilding() {
    std::vector<BuildingInfo> focused;
    {
        MutexLock lock(m_indoorMutex);
        focused = m_indoorProc.getFocusedBuilding(m_indoorTarget);
    }
    for (BuildingInfo& building : focused) building.currentFloor = m_selectedFloor;
    return focused;
}

bool VeltarEngine::activateIndoorLevel(uint64_t buildingId, int floor) {
    for (const BuildingInfo& building : getFocusedBuilding()) {
        if (building.id != buildingId || !building.hasFloor(floor)) continue;
        m_selectedFloor = floor;
        return true;
    }
    return false;
}

bool VeltarEngine::drawIndoor(const CameraSnapshot& snapshot, IndoorFrame* frame) {
    const bool atIndoorLevel = !snapshot.quadKeys.empty() && snapshot.quadKeys.front().size() == kIndoorLevel;
    bool pending = false;
    // Detail files are read only where floors may be shown.
    if (m_indoorEnabled && atIndoorLevel) frame->tiles = m_detailTiles.get(snapshot.quadKeys, &pending);
    PointLF target;
    UnitConvertor::Latlng2FourByte(snapshot.position.target, &target.x, &target.y);
    std::vector<BuildingInfo> focused;
    {
        MutexLock lock(m_indoorMutex);
        readIndoorTiles(frame->tiles);
        m_indoorTarget = target;
        focused = m_indoorProc.getFocusedBuilding(target);
    }
    if (focused.empty()) {
        reportFloors(focused, IndoorProc::kNoFloor);
        return !pending;
    }
    frame->floor = chooseFloor(focused);
    drawFloorPlans(frame->floor, frame);
    reportFloors(focused, frame->floor);
    return !pending;
}

void VeltarEngine::readIndoorTiles(const std::map<std::string, TileRef>& tiles) {
    // A view that stays put keeps its tiles: their buildings are read once.
    if (tiles == m_indoorTiles) return;
    m_indoorTiles = tiles;
    std::map<std::string, K7DataGroup*> records;
    for (const auto& [key, tile] : tiles) records.emplace(key, tile.get());
    m_indoorProc.analyzeIndoorInfo(records);
}

int VeltarEngine::chooseFloor(const std::vector<BuildingInfo>& focused) {
    int selected = m_selectedFloor;
    int floor = selected == IndoorProc::kNoFloor ? focused.front().defaultFloor : selected;
    if (!IndoorProc::existLayer(floor, focused)) floor = IndoorProc::getNearestLayer(floor, focused);
    // A choice the view made since this frame read the selection survives.
    if (!m_selectedFloor.compare_exchange_strong(selected, floor)) return selected;
    return floor;
}

void VeltarEngine::drawFloorPlans(int floor, IndoorFrame* frame) {
    m_drawController->startDepthLayer(false);
    if (floor < 0) m_drawController->drawDisplayPolygon({0.0f, 0.0f, 0.0f, 0.5f});
    for (const auto& [key, tile] : frame->tiles) {
        int layer = -1;
        {
            MutexLock lock(m_indoorMutex);
            layer = m_indoorProc.getIndex(key, floor);
        }
        if (layer < 0) continue;
        frame->layers[key] = layer;
        m_drawController->drawDetail(tile.get(), static_cast<short>(layer + 1));
    }
    m_drawController->finishLayer();
}

void VeltarEngine::reportFloors(const std::vector<BuildingInfo>& focused, int floor) {
    std::map<int, int> floors;
    IndoorProc::createFloorList(focused, floors);
    if (floors == m_reportedFloors && (floors.empty() || floor == m_reportedFloor)) return;
    m_reportedFloors = floors;
    m_reportedFloor = floor;
    std::vector<BuildingInfo> buildings;
    if (!floors.empty()) {
        MutexLock lock(m_indoorMutex);
        m_indoorProc.getBuilding(floor, buildings);
    }
    for (BuildingInfo& building : buildings) {
        building.currentFloor = floor;
        for (const BuildingInfo& under : focused) building.focused = building.focused || under.id == building.id;
    }
    NativeBridge::updateFloorLevel(m_engineId, floors, floor, buildings);
}

bool VeltarEngine::drawIndoorText(const std::string& designName, const IndoorFrame& frame) {
    if (frame.layers.empty()) return true;
    std::vector<std::string> keys;
    // Pixels only for the floors whose label textures are not made yet.
    std::vector<std::string> withPixels;
    for (const auto& [key, layer] : frame.layers) {
        keys.push_back(key);
        if (!m_drawController->hasTextTextures(TextAtlasManager::indoorKey(key, frame.floor))) {
            withPixels.push_back(key);
        }
    }
    AtlasPlacementMap placements;
    AtlasImageMap images;
    m_textAtlasManager.getIndoorAtlas(designName, keys, frame.floor, placements, images, withPixels);
    std::map<std::string, int> missing;
    std::map<std::string, K7DataGroup*> missingTiles;
    std::map<std::string, K7DataGroup*> ready;
    AtlasPlacementMap readyPlacements;
    AtlasImageMap readyImages;
    std::vector<std::string> readyWithPixels;
    for (const auto& [key, layer] : frame.layers) {
        K7DataGroup* tile = frame.tiles.at(key).get();
        if (placements.count(key) == 0) {
            missing[key] = layer;
            missingTiles[key] = tile;
            continue;
        }
        // One key for a floor's labels everywhere: atlas, placement and textures.
        const std::string floorKey = TextAtlasManager::indoorKey(key, frame.floor);
        readyPlacements[floorKey] = std::move(placements[key]);
        readyImages[floorKey] = std::move(images[key]);
        if (std::find(withPixels.begin(), withPixels.end(), key) != withPixels.end()) {
            readyWithPixels.push_back(floorKey);
        }
        ready[key] = tile;
    }
    if (!missing.empty()) m_textAtlasManager.getIndoorAtlasRequest(designName, frame.floor, missing, missingTiles);
    const bool drawn =
        m_drawController->drawDetailPoint(ready, readyPlacements, readyImages, readyWithPixels, frame.layers);
    m_textAtlasManager.giveBackPixels(readyImages);
    return missing.empty() && drawn;
}

}  // namespace qiv

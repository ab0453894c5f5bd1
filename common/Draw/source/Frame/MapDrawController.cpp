#include "MapDrawController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BoxGeometry.h"
#include "GLAtlasPointSpriteDrawer.h"
#include "GLCircleDrawer.h"
#include "GLCircleObject.h"
#include "GLGroundOverlayObject.h"
#include "GLIconTextObject.h"
#include "GLLineJoinDrawer.h"
#include "GLLinePolygonObject.h"
#include "GLMapObjectOrganizer.h"
#include "GLPointSpriteDrawer.h"
#include "GLPolygonDrawer.h"
#include "GLPolygonLineDrawer.h"
#include "GLPolygonObject.h"
#include "GLPolylineDrawer.h"
#include "GLTexturedPatternPolygonDrawer.h"
#include "GLTexturedPolygonDrawer.h"
#include "K7DataCtg.h"
#include "K7DataPyc.h"
#include "K7DataTile.h"
#include "Log.h"
#include "Mutex.h"
#include "ShaderController.h"
#include "TexturedPolygonBuffer.h"
#include "TileRecords.h"

namespace qiv {

namespace {

constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr GLbitfield kClearDepthStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr GLuint kAllStencilBits = 0xFF;
// Share of a tile's side by which a ground's corners may miss its square,
// and of its area by which the ground's area may fall short.
constexpr double kSquareSlack = 1e-4;
// Pixels around the view's box that count as shown, so that rounding at the
// view's edges never leaves a pixel of a hidden area bare.
constexpr double kShownMarginPixels = 4.0;

bool lowerZIndex(const std::shared_ptr<GLObject>& lower, const std::shared_ptr<GLObject>& upper) {
    return lower->getZindex() < upper->getZindex();
}

// Widths of map lines. The line program extrudes 4 world units per unit of
// half width, and a line unit is the world length of a fifth of a pixel, so
// that a half width of one unit is 0.8 px at the reference density.
constexpr double kPixelsPerLineUnit = 5.0;
// Half width, in units, per design pixel of line width (0.4 px per side).
constexpr float kHalfWidthPerDesignPixel = 0.5f;
// Every line is widened by a hairline of this many units per side, taken of
// a unit of at least one world unit (2 world units per side at the least).
constexpr float kHairlineHalfWidth = 0.5f;
constexpr float kLeastHairline = 1.0f;
// The widest half width, in units per pixel factor (80 px per side).
constexpr float kWidestHalfWidth = 100.0f;
// The second component of the width the program takes, as a share of the first.
constexpr float kSecondWidthShare = 0.005f;

// Drawers in the order they are made; the order of `update` differs.
constexpr MapObjectType kDrawerKinds[] = {
    POLYGON_OBJECT,           POLYLINE_OBJECT,      TEXTURED_POLYGON_OBJECT,
    TEXTURED_PATTERN_POLYGON_OBJECT, POINT_SPRITE_OBJECT, ATLAS_POINT_SPRITE_OBJECT,
    POLYGON_LINE_OBJECT,      LINE_JOIN_OBJECT,     CIRCLE_OBJECT};
constexpr MapObjectType kUpdatedKinds[] = {
    POLYGON_OBJECT,      TEXTURED_POLYGON_OBJECT,   POLYLINE_OBJECT,
    POINT_SPRITE_OBJECT, ATLAS_POINT_SPRITE_OBJECT, POLYGON_LINE_OBJECT,
    LINE_JOIN_OBJECT,    CIRCLE_OBJECT};

// The organizer of the engine's frames: a frame goes on building tiles while
// it stays within the engine's budget.
std::shared_ptr<MapObjectOrganizer> makeOrganizer() {
    auto organizer = std::make_shared<GLMapObjectOrganizer>();
    organizer->setFrameBuildBudget(GLMapObjectOrganizer::kEngineFrameBuildBudget);
    return organizer;
}

std::shared_ptr<GLObjectDrawer> makeDrawer(MapObjectType kind) {
    switch (kind) {
        case POLYGON_OBJECT: return std::make_shared<GLPolygonDrawer>();
        case POLYLINE_OBJECT: return std::make_shared<GLPolylineDrawer>();
        case TEXTURED_POLYGON_OBJECT: return std::make_shared<GLTexturedPolygonDrawer>();
        case TEXTURED_PATTERN_POLYGON_OBJECT:
            return std::make_shared<GLTexturedPatternPolygonDrawer>();
        case POINT_SPRITE_OBJECT: return std::make_shared<GLPointSpriteDrawer>();
        case ATLAS_POINT_SPRITE_OBJECT: return std::make_shared<GLAtlasPointSpriteDrawer>();
        case POLYGON_LINE_OBJECT: return std::make_shared<GLPolygonLineDrawer>();
        case LINE_JOIN_OBJECT: return std::make_shared<GLLineJoinDrawer>();
        default: return std::make_shared<GLCircleDrawer>();
    }
}

}  // namespace

MapDrawController::MapDrawController()
    : m_shaderController(std::make_shared<ShaderController>()), m_organizer(makeOrganizer()) {
    for (MapObjectType kind : kDrawerKinds) m_drawers[kind] = makeDrawer(kind);
    adoptPrograms();
}

MapDrawController::~MapDrawController() = default;

void MapDrawController::adoptPrograms() {
    for (MapObjectType kind : kDrawerKinds) {
        m_drawers.at(kind)->setShaderProgram(m_shaderController->getShaderProgram(kind));
        m_drawers.at(kind)->initialize();
    }
}

template <class Drawer>
Drawer& MapDrawController::drawer(MapObjectType kind) const {
    return static_cast<Drawer&>(*m_drawers.at(kind));
}

void MapDrawController::initialize(int dpi) {
    {
        MutexLock lock(GLObjectDrawer::mtx);
        if (m_shaderController->getShaderProgram(POLYGON_OBJECT)) {
            m_shaderController->reCreateProgram();
        } else {
            // deleteProgram dropped the programs along with the old context.
            m_shaderController = std::make_shared<ShaderController>();
            adoptPrograms();
        }
        m_dpi = dpi;
        // A density not known yet counts as the reference, as for the camera.
        m_pixelFactor = dpi > 0 ? dpi / kReferenceDpi : 1.0;
        m_organizer->setResolutionFactor(m_pixelFactor);
        m_organizer->willDrawFrame();
        glClear(kClearAll);
    }
    // A surface sized before the density was known gets the new pixel
    // factor (the drawers take the GL lock themselves).
    if (m_windowWidth > 0 && m_windowHeight > 0) setWindowSize(m_windowWidth, m_windowHeight);
}

void MapDrawController::deleteProgram() { m_shaderController->deleteProgram(); }

void MapDrawController::setWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
    m_organizer->setWindowSize(width, height);
    for (MapObjectType kind : kUpdatedKinds) {
        m_drawers.at(kind)->update(width, height, m_pixelFactor);
    }
}

void MapDrawController::registrateIconTexture(K7DataCtg* designs, const std::string& designName) {
    if (!designs) return;
    for (K7DataBase* child : designs->getContents()) {
        auto* set = dynamic_cast<K7DataGroup*>(child);
        K7DataGroup* header = set ? TileRecords::category(*set, 0) : nullptr;
        const std::string* name = header ? TileRecords::text(*header, "dfn") : nullptr;
        if (!name || *name != designName) continue;
        if (auto* color = dynamic_cast<K7DataColor*>(TileRecords::firstTagged(*header, "pyc"))) {
            const _K7D_STR_COLOR& rgba = color->getContents();
            m_backgroundColor = {rgba.r / 255.0f, rgba.g / 255.0f, rgba.b / 255.0f,
                                 rgba.a / 255.0f};
        }
        if (K7DataGroup* icons = TileRecords::category(*set, 1)) {
            m_textureManager.createIconAtlasTexture(icons);
        }
        std::map<unsigned, textureInfo> information = m_textureManager.getTextureInformationMap();
        m_organizer->setTextureInformation(information);
    }
}

void MapDrawController::setCamera(const GLCoord& camera, double originX, double originY,
                                  double bearing, double tilt, double zoom) {
    m_tilt = tilt;
    m_bearing = bearing;
    m_camera = camera;
    m_zoom = zoom;
    m_organizer->setNormalizePoint(originX, originY);
    m_organizer->setCamera(camera, bearing, tilt);
    const GLCoord relative(camera.x - originX, camera.y - originY, camera.z, true);
    for (auto& entry : m_drawers) entry.second->setCameraPosition(relative, -bearing, -tilt);
    m_frameOrigin = {originX, originY};
}

void MapDrawController::setPixelDistance(double x, double y) { m_pixelDistance = {x, y}; }

void MapDrawController::setVisibleRegion(const GLCoord* corners) {
    m_organizer->setVisibleRegion(corners);
}

void MapDrawController::clearBuffer() {
    MutexLock lock(GLObjectDrawer::mtx);
    glClearColor(m_backgroundColor[0], m_backgroundColor[1], m_backgroundColor[2],
                 m_backgroundColor[3]);
    // Most frames neither test depth nor clip: the depth and stencil are
    // cleared before their first use instead, which spares a frame that
    // uses neither a pass over the whole buffer.
    glClear(GL_COLOR_BUFFER_BIT);
    m_depthStencilStale = true;
    setDepthTest(false);
    m_layer.clear();
    m_layerTiles.clear();
    m_nothingPainted = true;
    m_organizer->clearMapObject();
    m_organizer->willDrawFrame();
}

void MapDrawController::clearMemoryCache() {
    clearTextTextures();
    m_organizer->clearMapCache();
}

void MapDrawController::clearTextTextures() {
    m_textureManager.clearTextTextureCache();
    m_textTextureKeys.clear();
    m_textImageCount.clear();
}

bool MapDrawController::drawPoint(const std::map<std::string, K7DataGroup*>& tiles,
                                  const AtlasPlacementMap& placements,
                                  const AtlasImageMap& images,
                                  const std::vector<std::string>& withPixels,
                                  const LabelClips& clips) {
    m_organizer->setTextAtlasInformation(&placements);
    m_organizer->setWindowSize(m_windowWidth, m_windowHeight);
    m_organizer->setTextureAtlasImage(images);
    for (const auto& [key, tile] : tiles) {
        if (images.count(key) == 0) continue;
        const auto clip = clips.find(key);
        m_organizer->setPointData(tile, clip != clips.end() ? clip->second : std::vector<std::string>());
    }
    return drawPlacedPoints(images, withPixels);
}

bool MapDrawController::drawDetailPoint(const std::map<std::string, K7DataGroup*>& tiles,
                                        const AtlasPlacementMap& placements, const AtlasImageMap& images,
                                        const std::vector<std::string>& withPixels,
                                        const std::map<std::string, int>& layers) {
    m_organizer->setTextAtlasInformation(&placements);
    m_organizer->setWindowSize(m_windowWidth, m_windowHeight);
    m_organizer->setTextureAtlasImage(images);
    for (const auto& [key, tile] : tiles) m_organizer->setPointDetailData(tile, layers);
    const bool drawn = drawPlacedPoints(images, withPixels);
    // The floor's labels are placed; the map's labels keep off the buildings.
    m_organizer->maskIndoorArea();
    return drawn;
}

bool MapDrawController::drawPlacedPoints(const AtlasImageMap& images, const std::vector<std::string>& withPixels) {
    m_organizer->registratePointData();
    drawIcon();
    return drawText(images, withPixels);
}

void MapDrawController::reserveTextTextures(size_t textures) {
    const int needed = static_cast<int>(textures);
    if (needed <= m_textTextureKeys.capacity()) return;
    m_textTextureKeys.setCapacity(needed);
    m_textureManager.reserveTextTextures(needed);
}

void MapDrawController::drawIcon() {
    const int sprites = m_organizer->getIconBufferSize();
    const textureInfo icons = m_textureManager.getTextureInformation(kMapIconProbe);
    // Every map icon is drawn from the atlas that holds the probe icon.
    if (sprites <= 0 || icons.texture == -1) return;
    auto& atlas = drawer<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT);
    atlas.setPointSize(static_cast<float>(sprites));
    atlas.setVertexBuffer(m_organizer->getIconBufferID());
    atlas.setModelRotationZAngle(0.0f);
    atlas.setTextureInfo(icons);
    atlas.setTextureUnitNo(TextureUnits::kMapIcons);
    atlas.setTextureID(static_cast<unsigned>(icons.texture));
    atlas.draw();
}

bool MapDrawController::drawText(const AtlasImageMap& images,
                                 const std::vector<std::string>& withPixels) {
    size_t frameImages = 0;
    for (const auto& tile : images) frameImages += tile.second.size();
    // One frame's textures never evict each other.
    reserveTextTextures(frameImages);
    auto& atlas = drawer<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT);
    bool complete = true;
    for (const auto& [key, tileImages] : images) {
        const bool hasPixels =
            std::find(withPixels.begin(), withPixels.end(), key) != withPixels.end() &&
            std::all_of(tileImages.begin(), tileImages.end(),
                        [](const AtlasImage& image) { return !image.samples.empty(); });
        // Without pixels an image whose texture left the cache cannot be
        // drawn; the next frame asks for its pixels.
        if (!hasPixels && !hasTextTextures(key)) {
            complete = false;
            continue;
        }
        m_textImageCount[key] = tileImages.size();
        for (size_t index = 0; index < tileImages.size(); ++index) {
            // Made also when none of its labels shows now, so that the next
            // frames need not ask for the tile's pixels again.
            const GLuint texture = cacheTextTexture(key, tileImages[index], index);
            const auto image = static_cast<uint16_t>(index);
            const int sprites = m_organizer->getTextBufferSize(key, image);
            if (sprites <= 0) continue;
            atlas.setPointSize(static_cast<float>(sprites));
            atlas.setVertexBuffer(m_organizer->getTextBufferID(key, image));
            atlas.setModelRotationZAngle(0.0f);
            atlas.setTextureUnitNo(TextureUnits::kOwnTexture);
            atlas.setTextureID(texture);
            atlas.draw();
        }
    }
    return complete;
}

bool MapDrawController::hasTextTextures(const std::string& tileKey) const {
    const auto count = m_textImageCount.find(tileKey);
    if (count == m_textImageCount.end()) return false;
    for (size_t index = 0; index < count->second; ++index) {
        if (!m_textTextureKeys.exist(TextureManager::textTextureKey(tileKey, index))) return false;
    }
    return true;
}

GLuint MapDrawController::cacheTextTexture(const std::string& tileKey, const AtlasImage& image,
                                           size_t index) {
    const std::string key = TextureManager::textTextureKey(tileKey, index);
    bool cached = false;
    if (m_textTextureKeys.get(key, cached) != 0) m_textTextureKeys.put(key, true);
    // A frame asks for no pixels of images whose textures it has.
    if (const GLuint texture = m_textureManager.findTextTexture(key)) return texture;
    const GLenum format = TextureManager::convertColorChannel(image.samplesPerPixel);
    // Bytes GL reads per texel for that format.
    const size_t texel =
        image.samplesPerPixel >= 1 && image.samplesPerPixel <= 4 ? image.samplesPerPixel : 4;
    const size_t width = image.width;
    const size_t height = image.height;
    if (texel == image.samplesPerPixel && image.samples.size() >= width * height * texel) {
        return m_textureManager.cacheTextTexture(key, image.samples.data(), static_cast<int>(width),
                                                 static_cast<int>(height), format);
    }
    // Fewer samples than the image's size: GL reads the blank rest instead of
    // past the pixels.
    std::vector<uint8_t> whole(width * height * texel, 0);
    std::copy_n(image.samples.begin(), std::min(image.samples.size(), whole.size()), whole.begin());
    return m_textureManager.cacheTextTexture(key, whole.data(), static_cast<int>(width),
                                             static_cast<int>(height), format);
}

bool MapDrawController::draw(K7DataGroup* tile, const std::string& key, bool force) {
    bool needMask = false;
    const bool complete = m_organizer->setK7DataGround(tile, key, needMask);
    std::string tileKey = K7DataTile::quadKey(tile);
    if (tileKey.empty()) tileKey = key;
    m_layerTiles.push_back(tileKey);
    drawPrepared(needMask || force ? std::vector<std::string>{tileKey} : std::vector<std::string>{},
                 static_cast<int>(m_layerTiles.size()) - 1);
    return complete;
}

bool MapDrawController::drawClipped(K7DataGroup* tile, const std::string& tileKey,
                                    const std::vector<std::string>& keys) {
    // The squares clip whatever is drawn, the tile's own drawables or its ancestor's.
    bool needMask = true;
    const bool complete = m_organizer->setK7DataGround(tile, tileKey, needMask);
    drawPrepared(keys);
    return complete;
}

void MapDrawController::drawPrepared(const std::vector<std::string>& clipKeys, int tile) {
    const int maskValue = clipKeys.empty() ? 0 : setQuadMask(clipKeys);
    // Drawing does not change the organizer's lists, so they are read in place.
    queue(m_organizer->getMapData(), maskValue, tile);
    queue(m_organizer->getTransparentMapData(), maskValue, tile);
    m_organizer->clearMapObject();
}

void MapDrawController::queue(const MapObjectOrganizer::ObjectMap& objects, int maskValue, int tile) {
    for (const auto& entry : objects) m_layer.push_back({entry.second, maskValue, tile});
}

void MapDrawController::finishLayer(bool tilesFillView) {
    // A clear would wipe out a layer drawn before in the frame.
    if (tilesFillView && m_nothingPainted) clearCommonGround();
    m_nothingPainted = m_nothingPainted && m_layer.empty();
    // Painted bottom to top, the layer needs no depth test to keep the
    // higher z-index on top, also where one tile's drawable reaches into
    // the next tile. Of equal z-indices the first queued stays on top, as
    // it does under a depth test that passes only nearer depths.
    std::reverse(m_layer.begin(), m_layer.end());
    std::stable_sort(m_layer.begin(), m_layer.end(), [](const LayerDrawable& lower, const LayerDrawable& upper) {
        return lowerZIndex(lower.object, upper.object);
    });
    int maskValue = 0;
    for (const LayerDrawable& drawable : m_layer) {
        if (drawable.maskValue != maskValue) {
            maskValue = drawable.maskValue;
            clipToMask(maskValue);
        }
        drawLayerObject(drawable.object);
    }
    clipToMask(0);
    m_layer.clear();
}

void MapDrawController::clearCommonGround() {
    if (m_layer.empty() || m_backgroundColor[3] != 1.0f) return;
    const float lowestZIndex =
        std::min_element(m_layer.begin(), m_layer.end(), [](const LayerDrawable& a, const LayerDrawable& b) {
            return lowerZIndex(a.object, b.object);
        })->object->getZindex();
    // Nothing lies beneath a ground of the lowest z-index: the clear
    // stands in for it.
    std::shared_ptr<float> colour;
    const BoundingBox4 shown = shownBox();
    auto isCommonGround = [this, lowestZIndex, &shown, &colour](const LayerDrawable& drawable) {
        if (drawable.object->getZindex() != lowestZIndex || !isTileGround(drawable, shown)) {
            return false;
        }
        if (!colour) colour = drawable.object->getColor();
        return std::equal(colour.get(), colour.get() + 4, drawable.object->getColor().get());
    };
    // Each drawable is tested once: the grounds leave the layer as their
    // tiles are marked.
    std::vector<bool> grounded(m_layerTiles.size(), false);
    const auto grounds = std::remove_if(m_layer.begin(), m_layer.end(), [&](const LayerDrawable& drawable) {
        if (!isCommonGround(drawable)) return false;
        grounded[static_cast<size_t>(drawable.tile)] = true;
        return true;
    });
    m_layer.erase(grounds, m_layer.end());
    if (!colour) return;
    glClearColor(colour.get()[0], colour.get()[1], colour.get()[2], colour.get()[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // The other tiles' squares get back the background they were cleared to.
    std::vector<std::string> bare;
    for (size_t tile = 0; tile < grounded.size(); ++tile) {
        if (!grounded[tile]) bare.push_back(m_layerTiles[tile]);
    }
    if (!bare.empty()) fillSquares(bare, m_backgroundColor);
}

bool MapDrawController::isTileGround(const LayerDrawable& drawable,
                                     const BoundingBox4& shown) const {
    if (drawable.tile < 0 || drawable.maskValue != 0 || drawable.object->getObjectType() != POLYGON_OBJECT ||
        drawable.object->isTransparent()) {
        return false;
    }
    const auto* polygon = dynamic_cast<const GLPolygonBaseObject*>(drawable.object.get());
    return polygon && polygon->isColor() &&
           fillsShownSquare(polygon->getPoints(),
                            static_cast<size_t>(std::max(polygon->getVerticesNum(), 0)),
                            m_layerTiles[static_cast<size_t>(drawable.tile)], shown);
}

bool MapDrawController::fillsShownSquare(const std::vector<float>& triangles, size_t vertices,
                                         const std::string& key, const BoundingBox4& view) const {
    GLCoord southWest, northWest, southEast, northEast;
    m_organizer->createQuadPolygonFromQuadKey(key, southWest, northWest, southEast, northEast);
    const double west = southWest.x - m_frameOrigin[0];
    const double south = southWest.y - m_frameOrigin[1];
    const double side = northEast.x - southWest.x;
    const BoundingBox4 square{west, south, west + side, south + side};
    // Floats relative to the frame origin are a few units off at most.
    const BoundingBox4 within = boxes::grown(square, side * kSquareSlack);
    // A square the view does not reach is tested whole, so that its areas
    // can set the clear's colour only as before.
    const BoundingBox4 inView = boxes::intersection(square, view);
    const BoundingBox4 shown = boxes::empty(inView) ? square : inView;
    vertices = std::min(vertices, triangles.size() / 3) / 3 * 3;
    double area = 0.0;
    for (size_t first = 0; first < vertices; first += 3) {
        const float* a = &triangles[first * 3];
        const float* b = a + 3;
        const float* c = b + 3;
        for (const float* corner : {a, b, c}) {
            if (!boxes::contains(within, corner[0], corner[1])) return false;
        }
        area += boxes::areaOfTriangleInside(shown, a, b, c);
    }
    // Triangles that do not overlap, within the square, fill its shown part
    // when their areas there add up to the part's area.
    return area >= boxes::area(shown) * (1.0 - kSquareSlack);
}

BoundingBox4 MapDrawController::shownBox() const {
    GLCoord minimum, maximum;
    m_organizer->getVisibleBoundingBox(minimum, maximum);
    // Before the frame has a visible region, every part of a square counts
    // as shown.
    constexpr double kEverywhere = std::numeric_limits<double>::infinity();
    if (!minimum.valid || !maximum.valid) {
        return {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
    }
    const BoundingBox4 visible{minimum.x - m_frameOrigin[0], minimum.y - m_frameOrigin[1],
                           maximum.x - m_frameOrigin[0], maximum.y - m_frameOrigin[1]};
    return boxes::grown(visible,
                        kShownMarginPixels * std::max(m_pixelDistance[0], m_pixelDistance[1]));
}

void MapDrawController::clipToMask(int maskValue) {
    if (maskValue == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, maskValue, kAllStencilBits);
}

void MapDrawController::drawDetail(K7DataGroup* tile, short layer) {
    if (m_organizer->setK7DataDetail(tile, layer)) drawPrepared({});
    m_organizer->clearMapObject();
}

void MapDrawController::drawDisplayPolygon(std::array<float, 4> rgba) {
    if (rgba[0] > 1.0f) {
        for (float& component : rgba) component /= 255.0f;
    }
    m_organizer->createQuadPolygonWithColor(rgba);
    drawPrepared({});
}

void MapDrawController::entry(K7DataGroup* tile, const std::string& key) {
    if (m_organizer->existCache(key)) return;
    bool ignored = false;
    m_organizer->setK7DataGround(tile, key, ignored);
    m_organizer->clearMapObject();
}

std::vector<float> MapDrawController::squareTriangles(const std::vector<std::string>& keys) const {
    std::vector<float> vertices;
    for (const std::string& key : keys) {
        GLCoord southWest, northWest, southEast, northEast;
        m_organizer->createQuadPolygonFromQuadKey(key, southWest, northWest, southEast, northEast);
        for (const GLCoord* corner :
             {&southWest, &northWest, &northEast, &northEast, &southWest, &southEast}) {
            vertices.push_back(static_cast<float>(corner->x - m_frameOrigin[0]));
            vertices.push_back(static_cast<float>(corner->y - m_frameOrigin[1]));
            vertices.push_back(static_cast<float>(corner->z));
        }
    }
    return vertices;
}

void MapDrawController::fillSquares(const std::vector<std::string>& keys, const std::array<float, 4>& rgba) {
    fillTriangles(squareTriangles(keys), rgba);
}

void MapDrawController::fillTriangles(const std::vector<float>& vertices, const std::array<float, 4>& rgba) {
    auto& polygons = drawer<GLPolygonDrawer>(POLYGON_OBJECT);
    polygons.setVertexArray(vertices);
    polygons.setVertexCount(static_cast<int>(vertices.size() / 3));
    polygons.setColor(GLObject::makeColor(rgba[0], rgba[1], rgba[2], rgba[3]));
    polygons.setDrawMode(GL_TRIANGLES);
    polygons.setDepthTested(false);
    polygons.draw();
}

int MapDrawController::setQuadMask(const std::vector<std::string>& keys) {
    const std::vector<float> vertices = squareTriangles(keys);
    useDepthStencil();
    // A stencil cleared whole is read and masked word by word: a mask takes
    // a value of its own instead, and only every 255th mask clears, once
    // what the earlier masks clip is drawn.
    if (m_lastMaskValue >= static_cast<int>(kAllStencilBits)) {
        finishLayer();
        clearStencil(0);
    }
    const int value = ++m_lastMaskValue;
    glEnable(GL_STENCIL_TEST);
    markStencil(vertices, value);
    glDisable(GL_STENCIL_TEST);
    return value;
}

void MapDrawController::clearStencil(int value) {
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every other clear fills the stencil with 0.
    glClearStencil(0);
    m_depthStencilDirty = true;
    m_lastMaskValue = value;
}

void MapDrawController::markStencil(const std::vector<float>& vertices, int value) {
    m_depthStencilDirty = true;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, value, kAllStencilBits);
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    fillTriangles(vertices, {1.0f, 1.0f, 1.0f, 1.0f});
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void MapDrawController::drawLayerObject(const std::shared_ptr<GLObject>& object) {
    switch (object->getObjectType()) {
        case POLYGON_OBJECT: drawPolygon(object, GL_TRIANGLES); break;
        case POLYGON_LINE_OBJECT: drawPolygonLine(object); break;
        default: break;
    }
}

void MapDrawController::drawPolygon(const std::shared_ptr<GLObject>& object, GLenum mode) {
    auto* polygon = dynamic_cast<GLPolygonBaseObject*>(object.get());
    if (!polygon) {
        K7D_LOG_WARNING("polygon null");
        return;
    }
    if (!polygon->isColor()) return;
    auto& polygons = drawer<GLPolygonDrawer>(POLYGON_OBJECT);
    polygons.setVertexArray(polygon->getPoints());
    polygons.setVertexCount(polygon->getVerticesNum());
    polygons.setDrawMode(mode);
    polygons.setZIndex(scaledZIndex(polygon->getZindex()));
    polygons.setColor(polygon->getColor());
    const bool tested = m_depthTesting || object->isTransparent();
    if (tested) useDepthStencil();
    polygons.setDepthTested(tested);
    polygons.draw();
    m_depthStencilDirty = m_depthStencilDirty || tested;
}

void MapDrawController::drawPolygonLine(const std::shared_ptr<GLObject>& object) {
    auto* line = dynamic_cast<GLLinePolygonObject*>(object.get());
    if (!line) return;
    auto& lines = drawer<GLPolygonLineDrawer>(POLYGON_LINE_OBJECT);
    lines.setVertexArray(line->getPoints());
    lines.setIndexArray(line->getIndex());
    lines.setExtrude(line->getExtrude());
    lines.setLineSofar(line->getLineSofar());
    lines.setNormal(line->getSide());
    lines.setZIndex(scaledZIndex(line->getZindex()));
    lines.setScale(1.0f);
    lines.setDrawMode(GL_TRIANGLES);
    lines.setColor(line->getColor());
    const float factor = static_cast<float>(m_pixelFactor);
    const float width = line->getLineWidth();
    const float unit = static_cast<float>(m_pixelDistance[1] / kPixelsPerLineUnit);
    const float half = std::min(factor * width * unit * kHalfWidthPerDesignPixel +
                                    std::max(unit, kLeastHairline) * kHairlineHalfWidth,
                                unit * (factor * kWidestHalfWidth));
    lines.setLineWidth(std::array<float, 2>{half, half * kSecondWidthShare});
    lines.setBlur(unit);
    const bool tested = m_depthTesting || object->isTransparent();
    if (tested) useDepthStencil();
    lines.setDepthTested(tested);
    lines.draw();
    m_depthStencilDirty = m_depthStencilDirty || tested;
}

bool MapDrawController::registerUserObject(GLObject& object) const {
    GLCoord minimum, maximum;
    m_organizer->getVisibleBoundingBox(minimum, maximum);
    minimum.valid = true;
    maximum.valid = true;
    object.setVisibleRegion(minimum, maximum);
    return object.registrateUserData();
}

bool MapDrawController::drawUserPolygonLine(const std::shared_ptr<GLLinePolygonObject>& line) {
    if (!line->getVisibleFlag() || line->getLineWidth() == 0.0f) return false;
    if (!registerUserObject(*line)) return false;
    line->offsetPoint(m_frameOrigin[0], m_frameOrigin[1]);
    m_organizer->calculateLineJointPointFactor(line);
    drawPolygonLine(line);
    return true;
}

bool MapDrawController::drawUserPolygon(const std::shared_ptr<GLPolygonObject>& polygon) {
    if (!polygon->getVisibleFlag()) return false;
    polygon->setOffset(static_cast<unsigned>(m_frameOrigin[0]),
                       static_cast<unsigned>(m_frameOrigin[1]));
    if (!registerUserObject(*polygon)) return false;
    polygon->offsetPoint(m_frameOrigin[0], m_frameOrigin[1]);
    const bool holes = !polygon->getInnerPolygonPoints().empty();
    if (holes) {
        // Cleared now, a stale buffer is not cleared over the holes' marks.
        useDepthStencil();
        glEnable(GL_STENCIL_TEST);
        drawInnerPolygon(*polygon);
    }
    drawPolygon(polygon, GL_TRIANGLES);
    if (holes) glDisable(GL_STENCIL_TEST);
    drawStrokeLine(polygon);
    return true;
}

void MapDrawController::drawInnerPolygon(const GLPolygonObject& polygon) {
    // Everything but the holes keeps 1: the polygon is drawn around them.
    clearStencil(1);
    markStencil(polygon.getInnerPolygonPoints(), 0);
    glStencilFunc(GL_EQUAL, 1, kAllStencilBits);
}

bool MapDrawController::drawStrokeLine(const std::shared_ptr<GLObject>& object) {
    auto* polygon = dynamic_cast<GLPolygonBaseObject*>(object.get());
    if (!polygon || !polygon->isStrokeEnabled()) return false;
    for (const auto& stroke : polygon->getStrokeObjects()) drawUserPolygonLine(stroke);
    return true;
}

bool MapDrawController::drawUserCircle(const std::shared_ptr<GLCircleObject>& circle) {
    if (!circle->getVisibleFlag()) return false;
    if (!registerUserObject(*circle)) return false;
    if (!circle->isColor()) return false;
    circle->offsetPoint(m_frameOrigin[0], m_frameOrigin[1]);
    drawPolygon(circle, GL_TRIANGLE_FAN);
    drawStrokeLine(circle);
    return true;
}

bool MapDrawController::drawUserGroundOverlay(
    const std::shared_ptr<GLGroundOverlayObject>& overlay) {
    if (!overlay->getVisibleFlag()) return false;
    overlay->setOffset(static_cast<unsigned>(m_frameOrigin[0]),
                       static_cast<unsigned>(m_frameOrigin[1]));
    if (!registerUserObject(*overlay)) return false;
    const std::vector<unsigned char>* pixels = overlay->getPixels();
    const GLuint texture =
        pixels && !pixels->empty() && overlay->getTextureWidth() != 0
            ? m_textureManager.createTextTexture(pixels->data(), overlay->getTextureWidth(),
                                                 overlay->getTextureHeight(), GL_RGBA)
            : TextureUnits::kNoTexture;
    auto& textured = drawer<GLTexturedPolygonDrawer>(TEXTURED_POLYGON_OBJECT);
    textured.setVertexBuffer(overlay->getBuffer() ? overlay->getBuffer()->getBufferID() : 0);
    textured.setZIndex(scaledZIndex(overlay->getZindex()));
    textured.setAlpha(overlay->getOpacity());
    textured.setVertexCount(overlay->getVerticesNum());
    textured.setDrawMode(GL_TRIANGLES);
    textured.setTextureID(texture);
    useDepthStencil();
    textured.draw();
    m_depthStencilDirty = true;
    if (texture != TextureUnits::kNoTexture) m_textureManager.deleteTexture(texture);
    return true;
}

void MapDrawController::startDepthLayer(bool depthTest) {
    // No stencil mask outlives the draw that set it, so the stencil is
    // cleared with the depth: the two share one buffer, which is then
    // cleared whole instead of read and masked word by word.
    if (m_depthStencilDirty) m_depthStencilStale = true;
    setDepthTest(depthTest);
}

void MapDrawController::useDepthStencil() {
    if (!m_depthStencilStale) return;
    glClear(kClearDepthStencil);
    m_depthStencilStale = false;
    m_depthStencilDirty = false;
    m_lastMaskValue = 0;
}

void MapDrawController::setDepthTest(bool depthTest) {
    m_depthTesting = depthTest;
    if (depthTest) {
        // Equal z-indices: what is drawn later lies on top.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDepthFunc(GL_LESS);
        glDisable(GL_DEPTH_TEST);
    }
}

bool MapDrawController::registrateUserPoint(const std::shared_ptr<GLIconTextObject>& label) {
    return m_organizer->registrateUserPointData(label);
}

bool MapDrawController::drawUserPoint() {
    for (const std::shared_ptr<GLIconTextObject>& label : m_organizer->getDrawableUserPoint()) {
        if (!label->getIconInformation().empty()) {
            drawUserSprites(m_organizer->getUserIconBufferID(label->getIconBufferIndex()),
                            label->getIconInformation().size(), label->getIconAtlasPixels(),
                            label->getIconAtlasSize());
        }
        if (!label->getTextAtlasInfo().empty()) {
            drawUserSprites(m_organizer->getUserTextBufferID(label->getTextBufferIndex()),
                            label->getTextAtlasInfo().size(), label->getTextAtlasPixels(),
                            label->getTextAtlasSize());
        }
    }
    return true;
}

void MapDrawController::drawUserSprites(unsigned vertexBuffer, size_t sprites, const unsigned char* pixels,
                                        int side) {
    if (vertexBuffer == 0) return;
    const GLuint texture = pixels && side > 0 ? m_textureManager.createTextTexture(pixels, side, side, GL_RGBA) : 0;
    auto& atlas = drawer<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT);
    atlas.setVertexBuffer(vertexBuffer);
    atlas.setModelRotationZAngle(0.0f);
    atlas.setPointSize(static_cast<float>(sprites));
    atlas.setTextureUnitNo(TextureUnits::kOwnTexture);
    atlas.setTextureID(texture);
    atlas.draw();
    if (texture != 0) m_textureManager.deleteTexture(texture);
}

}  // namespace qiv

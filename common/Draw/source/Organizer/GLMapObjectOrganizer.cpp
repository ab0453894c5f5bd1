/*
 * Turns a tile's background and ground sections into polygon and line drawables styled by the
 * current design set, and files each one by z index into an opaque or a transparent map.
 * setK7DataGround makes the tile current and then, for each section, extract chooses between the
 * tile's own cached drawables, a cached ancestor's, or a fresh build; fresh ground builds are
 * limited by the frame budget that willDrawFrame starts. Built ground drawables are appended to
 * the LRU tile cache under the current quad key, so later frames only rebase and re-add them. The
 * view setters keep their values here and also pass them to the owned point organizer, which does
 * all label, icon and indoor point work. Drawables build up in the two maps until clearMapObject
 * empties them.
 */
#include "GLMapObjectOrganizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "BaseDesign.h"
#include "DesignController.h"
#include "GLLinePolygonObject.h"
#include "GLPointOrganizer.h"
#include "GLPolygonObject.h"
#include "IndoorDataController.h"
#include "K7DataGroup.h"
#include "K7DataLn4.h"
#include "K7DataTile.h"
#include "LineDesign.h"
#include "Log.h"
#include "MapObjectType.h"
#include "PolygonDesign.h"
#include "TileRecords.h"
#include "UnitConvertor.h"

namespace qiv {

namespace {

// Degrees-to-radians factor; calculateZfactor uses it to turn the tilt into its sine.
constexpr double kDegreesToRadians = 0.017453292519943295;
// Scale levels beyond the deepest design level find no design.
constexpr size_t kDeepestLevel = 255;

// A null section and a section with no children count alike, so callers need only one test.
bool isEmpty(K7DataGroup* section) { return !section || section->getContents().empty(); }

// An indoor tile: the first child of its indoor section holds "dly" records.
bool hasIndoorData(const K7DataGroup* tile) {
    K7DataGroup* header = K7DataTile::section(tile, K7DataTile::INDOOR_SECTION);
    // Category 0 is looked up only when the indoor section exists.
    K7DataGroup* layers = header ? TileRecords::category(*header, 0) : nullptr;
    return layers && TileRecords::firstTagged(*layers, "dly") != nullptr;
}

// Scales 0–255 colour bytes to 0–1 floats, e.g. r 255 and a 128 give 1.0 and about 0.502. The
// array deleter matches the new[] allocation.
std::shared_ptr<float> colorArray(const _K7D_STR_COLOR& color) {
    std::shared_ptr<float> rgba(new float[4], std::default_delete<float[]>());
    rgba.get()[0] = color.r / 255.0f;
    rgba.get()[1] = color.g / 255.0f;
    rgba.get()[2] = color.b / 255.0f;
    rgba.get()[3] = color.a / 255.0f;
    return rgba;
}

}  // namespace

// isQuadLine compares this with the "dcn" name of a background section's first group.
const char* const GLMapObjectOrganizer::QUAD_LINE = "QuadLine";

// The point organizer is created with this object, so each forwarded setter always has a target.
GLMapObjectOrganizer::GLMapObjectOrganizer()
    : m_pointOrganizer(std::make_shared<GLPointOrganizer>()) {}

// Cached drawables carry the old design's colours, widths and depths, so the tile cache is emptied
// and tiles are rebuilt under the new design.
void GLMapObjectOrganizer::setDesignName(const std::string& name) {
    m_designName = name;
    m_pointOrganizer->setDesignName(name);
    clearMapCache();
}

// Must run at the start of each frame: otherwise the build flag stays set from the last frame and
// the budget is measured from an older start.
void GLMapObjectOrganizer::willDrawFrame() {
    m_builtThisFrame = false;
    m_frameStart = std::chrono::steady_clock::now();
}

// A frame's first ground build is always allowed, and later builds only while the elapsed
// milliseconds stay below the budget. With a 4 ms budget, a check at 3.1 ms allows another build
// and one at 4.2 ms does not. With the default budget of 0, no elapsed time is below it, so one
// build per frame.
bool GLMapObjectOrganizer::mayBuildGround() const {
    if (!m_builtThisFrame) return true;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_frameStart;
    return elapsed.count() < m_buildBudget;
}

// The origin is passed to offsetPoint and setOffset of every drawable built or re-added, and
// calculateLineJointPointFactor subtracts it from the camera.
void GLMapObjectOrganizer::setNormalizePoint(double x, double y) {
    m_normalizePoint = {x, y};
    m_pointOrganizer->setNormalizePoint(x, y);
}

void GLMapObjectOrganizer::setResolutionFactor(const double& factor) {
    m_resolutionFactor = factor;
    m_pointOrganizer->setResolutionFactor(factor);
}

void GLMapObjectOrganizer::setFragmentDistance(double x, double y) {
    m_fragmentDistance = {x, y};
    m_pointOrganizer->setFragmentDistance(x, y);
}

void GLMapObjectOrganizer::setWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
    m_pointOrganizer->setWindowSize(width, height);
}

// The camera, bearing and tilt are read again by calculateLineJointPointFactor for each line
// object it adds.
void GLMapObjectOrganizer::setCamera(const GLCoord& camera, double bearing, double tilt) {
    m_camera = camera;
    m_bearing = bearing;
    m_tilt = tilt;
    m_pointOrganizer->setCamera(camera, bearing, tilt);
}

void GLMapObjectOrganizer::setTextureInformation(std::map<unsigned, textureInfo>& information) {
    m_pointOrganizer->setTextureInformation(information);
}

// cornerBounds reduces the four view corners to an axis-aligned min/max box, which is handed to
// every new drawable and to createQuadPolygonWithColor.
void GLMapObjectOrganizer::setVisibleRegion(const GLCoord* corners) {
    cornerBounds(corners, 4, m_visibleMin, m_visibleMax);
    m_pointOrganizer->setVisibleRegion(corners);
}

void GLMapObjectOrganizer::getVisibleBoundingBox(GLCoord& minimum, GLCoord& maximum) const {
    minimum = m_visibleMin;
    maximum = m_visibleMax;
}

// Returns whether the tile's ground is shown from its own drawables. needMask is set when a cached
// ancestor stands in for the tile. An empty tile returns true, because there is nothing to wait
// for.
bool GLMapObjectOrganizer::setK7DataGround(const K7DataGroup* tile, const std::string& key,
                                           bool& needMask) {
    // A header without a key would make the tile the whole world; the key
    // the tile was looked up by stands in for it.
    const std::string tileKey = K7DataTile::quadKey(tile);
    setCurrentTile(tileKey.empty() ? key : tileKey);

    K7DataGroup* background = K7DataTile::section(tile, K7DataTile::BACKGROUND_SECTION);
    K7DataGroup* ground = K7DataTile::section(tile, K7DataTile::GROUND_SECTION);
    // A tile whose only content is points still goes through extract, which returns true for each
    // empty section.
    if (isEmpty(background) && isEmpty(ground) && isEmpty(K7DataTile::section(tile, K7DataTile::POINT_SECTION))) {
        return true;
    }
    // Ground comes first because only a ground build counts against the frame budget. Background
    // is passed as backmost, so it is always built and never cached unless it is a quad outline.
    // Its result does not affect the return value.
    const bool groundComplete = extract(ground, true, false, false, needMask);
    extract(background, false, true, isQuadLine(background), needMask);
    return groundComplete;
}

// The key's length is the quad level. Only the south-west and north-east corners are kept, and
// newLineObject passes them to each line as its tile region.
void GLMapObjectOrganizer::setCurrentTile(const std::string& key) {
    m_currentKey = key;
    m_quadLevel = static_cast<double>(m_currentKey.size());
    GLCoord northWest, southEast;
    createQuadPolygonFromQuadKey(m_currentKey, m_tileSouthWest, northWest, southEast, m_tileNorthEast);
}

bool GLMapObjectOrganizer::isQuadLine(K7DataGroup* background) {
    if (isEmpty(background)) return false;
    // Only the first child is examined. If it is not a group, the section is not an outline.
    auto* firstGroup = dynamic_cast<K7DataGroup*>(background->getContents().front());
    const std::string* name = firstGroup ? TileRecords::text(*firstGroup, "dcn") : nullptr;
    return name && *name == QUAD_LINE;
}

// Cases. Own entry cached for ground or an outline: it is re-added and true is returned. Ancestor
// found: it is re-added, needMask is set and false is returned. Ground missing with the budget
// spent and no ancestor: nothing is drawn and false is returned. Plain background is rebuilt on
// every call. Example: ground of "0231" after the budget is spent, with "023" cached, adds the
// drawables of "023" and returns false.
bool GLMapObjectOrganizer::extract(K7DataGroup* section, bool ground, bool backmost,
                                   bool quadLine, bool& needMask) {
    if (isEmpty(section)) return true;
    DrawableList cached;
    bool ancestor = false;
    // Ancestors are searched only for outlines and for ground that this frame may no longer build.
    // A cached tile, or a ground tile that may still be built, looks only at its own key.
    const bool hit = findCached(quadLine || (ground && !mayBuildGround()), cached, ancestor);
    if (ancestor) needMask = true;
    if ((ground || quadLine) && hit) {
        addCachedDrawables(cached);
        return !ancestor;
    }
    // An outline is built whatever the budget is. Plain background (backmost and not an outline)
    // is built even when mayBuild is false.
    const bool mayBuild = !hit && (mayBuildGround() || quadLine);
    if (!mayBuild && !(backmost && !quadLine)) return false;
    const bool drewAny = buildSection(section, backmost, quadLine);
    // Only a fresh ground build that drew something uses up the frame's first build. Background
    // and outline builds leave the flag alone.
    if (!hit && !backmost && !quadLine && drewAny) m_builtThisFrame = true;
    return true;
}

bool GLMapObjectOrganizer::findCached(bool searchAncestors, DrawableList& drawables,
                                      bool& ancestor) {
    // A get result of 0 is taken as a hit.
    if (m_tileCache.get(m_currentKey, drawables) == 0) return true;
    if (!searchAncestors) return false;
    // Drops one trailing digit per step and stops before the empty root key, so "0231" tries
    // "023", then "02", then "0".
    for (std::string key = m_currentKey; !key.empty();) {
        key.pop_back();
        if (!key.empty() && m_tileCache.get(key, drawables) == 0) {
            ancestor = true;
            return true;
        }
    }
    return false;
}

// Only polygon and line objects are re-added. Each one is counted and rebased on the current
// origin, as it was when first built.
void GLMapObjectOrganizer::addCachedDrawables(DrawableList& drawables) {
    for (const auto& object : drawables) {
        const int kind = object->getObjectType();
        if (kind != POLYGON_OBJECT && kind != POLYGON_LINE_OBJECT) continue;
        (kind == POLYGON_OBJECT ? m_polygonCount : m_lineCount)++;
        object->offsetPoint(m_normalizePoint[0], m_normalizePoint[1]);
        addMapData(object);
    }
}

bool GLMapObjectOrganizer::buildSection(K7DataGroup* section, bool backmost, bool quadLine) {
    // m_built collects only the drawables that are to be cached from this section, so it starts
    // empty.
    m_built.clear();
    bool drewAny = false;
    for (K7DataBase* child : section->getContents()) {
        // The call comes before || so that every child is built even after one has drawn.
        drewAny = setK7DataBackGround(child, backmost, quadLine) || drewAny;
    }
    if (!m_built.empty()) {
        DrawableList cached;
        // The new drawables are appended to any entry the key already has, not put in its place.
        m_tileCache.get(m_currentKey, cached);
        cached.insert(cached.end(), m_built.begin(), m_built.end());
        m_tileCache.put(m_currentKey, cached);
        m_built.clear();
    }
    return drewAny;
}

bool GLMapObjectOrganizer::setK7DataBackGround(K7DataBase* child, bool backmost, bool quadLine) {
    const std::string tag = child->getType();
    auto* group = dynamic_cast<K7DataGroup*>(child);
    // Only groups tagged "pgg" or "lng" are built. Any other child is logged and still reported as
    // drawn.
    if (group && tag == "pgg") return setPolygonData(group, backmost, quadLine);
    if (group && tag == "lng") return setPolylineData(group, backmost, quadLine);
    K7D_LOG_WARNING("Unknown K7D data type : ", tag);
    return true;
}

std::vector<BaseDesign*> GLMapObjectOrganizer::getMultiDesign(K7DataGroup* group) const {
    const std::string* name = TileRecords::text(*group, "dcn");
    if (!name) {
        K7D_LOG_WARNING("not found design category name ", m_currentKey);
        return {};
    }
    // Keys longer than the deepest level find no design, so their groups are skipped.
    if (m_currentKey.size() > kDeepestLevel) return {};
    return DesignController::getDesign(m_designName, static_cast<uint8_t>(m_currentKey.size()),
                                       *name);
}

// Makes one drawable for each polygon design of the group. Other design types are skipped. A
// polygon design without a colour ends the group with false, and it logs only when the design also
// has no icon.
bool GLMapObjectOrganizer::setPolygonData(K7DataGroup* group, bool backmost, bool quadLine) {
    const std::vector<BaseDesign*> designs = getMultiDesign(group);
    if (designs.empty()) return false;
    K7DataGroup* geometry = TileRecords::category(*group, 0);
    for (BaseDesign* design : designs) {
        if (design->getType() != BaseDesign::POLYGON) continue;
        const auto* areaDesign = static_cast<const PolygonDesign*>(design);
        if (!areaDesign->getColor()) {
            if (!areaDesign->getIconNumber()) {
                K7D_LOG_WARNING(" polygon design error  not be included color or icon");
            }
            return false;
        }
        // One drawable per design holds every triangle list of the group, so
        // that each area is drawn (and blended) exactly once.
        auto polygon = std::make_shared<GLPolygonObject>(POLYGON_OBJECT);
        polygon->setVisibleRegion(m_visibleMin, m_visibleMax);
        polygon->setColor(colorArray(*areaDesign->getColor()));
        polygon->setZindex(design->getDepth());
        polygon->setOffset(static_cast<unsigned>(m_normalizePoint[0]),
                           static_cast<unsigned>(m_normalizePoint[1]));
        if (geometry) {
            for (K7DataBase* record : geometry->getContents()) {
                // Each triangle list of the geometry is appended to the same object.
                polygon->setVertices(dynamic_cast<K7DataLn4*>(record));
            }
        }
        // A design whose geometry yields no vertices is logged and ends the group with false.
        if (polygon->getVerticesNum() == 0) {
            K7D_LOG_WARNING("vtxerror");
            return false;
        }
        ++m_polygonCount;
        polygon->offsetPoint(m_normalizePoint[0], m_normalizePoint[1]);
        addMapData(polygon);
        // Only ground drawables, which are neither backmost nor outlines, go to m_built for
        // caching.
        if (!backmost && !quadLine) m_built.push_back(polygon);
    }
    return true;
}

// Each polyline design with a non-zero width draws the same lines again with its own colour, width
// and depth. A group without geometry counts as drawn.
bool GLMapObjectOrganizer::setPolylineData(K7DataGroup* group, bool backmost, bool quadLine) {
    K7DataGroup* lines = TileRecords::category(*group, 0);
    if (!lines) return true;
    for (BaseDesign* design : getMultiDesign(group)) {
        if (design->getType() != BaseDesign::POLYLINE) continue;
        const auto* lineDesign = static_cast<const LineDesign*>(design);
        if (lineDesign->getWidth() == 0) continue;
        setLinePolygonData(lines, lineDesign->getColor(), lineDesign->getWidth(),
                           design->getDepth(), backmost, quadLine);
    }
    return true;
}

bool GLMapObjectOrganizer::setLinePolygonData(K7DataGroup* lines, const _K7D_STR_COLOR& color,
                                              float width, float zIndex, bool backmost,
                                              bool quadLine) {
    // Only ground lines are cached. The returned flag reports this, not whether anything was
    // drawn.
    const bool cache = !backmost && !quadLine;
    auto line = newLineObject();
    for (K7DataBase* record : lines->getContents()) {
        auto* coordinates = dynamic_cast<K7DataLn4*>(record);
        styleLine(*line, color, width, zIndex);
        // A record is accepted, or skipped when refused by an object that is still empty. A
        // refusal by a non-empty object moves the record to a new object.
        if (line->setVertices(coordinates) || line->getVerticesNum() == 0) continue;
        // The object's 16-bit indices are full: the line goes into a new one.
        addLineObject(line, cache);
        line = newLineObject();
        styleLine(*line, color, width, zIndex);
        line->setVertices(coordinates);
    }
    // The last object is always added, even if it holds no vertices.
    addLineObject(line, cache);
    return cache;
}

// Takes the tile's corners from setCurrentTile, which must therefore run before any line is built.
std::shared_ptr<GLLinePolygonObject> GLMapObjectOrganizer::newLineObject() const {
    auto line = std::make_shared<GLLinePolygonObject>(POLYGON_LINE_OBJECT);
    line->setVisibleRegion(m_visibleMin, m_visibleMax);
    line->setTileRegion(m_tileSouthWest, m_tileNorthEast);
    return line;
}

void GLMapObjectOrganizer::styleLine(GLLinePolygonObject& line, const _K7D_STR_COLOR& color,
                                     float width, float zIndex) const {
    line.setColor(colorArray(color));
    line.setLineWidth(width);
    // The pixel factor is the vertical fragment distance divided by 5, e.g. 10 gives 2.
    line.setPixelFactor(m_fragmentDistance[1] / 5.0);
    line.setZindex(zIndex);
    line.setOffset(static_cast<unsigned>(m_normalizePoint[0]),
                   static_cast<unsigned>(m_normalizePoint[1]));
}

// Join factors are computed after offsetPoint, because calculateLineJointPointFactor rebases the
// camera by the same origin as the vertices.
void GLMapObjectOrganizer::addLineObject(const std::shared_ptr<GLLinePolygonObject>& line,
                                         bool cache) {
    line->offsetPoint(m_normalizePoint[0], m_normalizePoint[1]);
    calculateLineJointPointFactor(line);
    ++m_lineCount;
    addMapData(line);
    if (cache) m_built.push_back(line);
}

// Transparent drawables are kept apart from opaque ones, each keyed by z index.
void GLMapObjectOrganizer::addMapData(const std::shared_ptr<GLObject>& object) {
    ObjectMap& target = object->isTransparent() ? m_transparentMapData : m_mapData;
    target.emplace(object->getZindex(), object);
}

// QuadKey2FourByte gives the square's south-west corner and getQuadSize gives the side for the
// key's length. With corner (x, y) and side s, north-east is (x + s, y + s).
void GLMapObjectOrganizer::createQuadPolygonFromQuadKey(const std::string& key,
                                                        GLCoord& southWest, GLCoord& northWest,
                                                        GLCoord& southEast,
                                                        GLCoord& northEast) const {
    double x = 0.0;
    double y = 0.0;
    UnitConvertor::QuadKey2FourByte(key, &x, &y);
    const double side = UnitConvertor::getQuadSize(static_cast<int>(key.size()));
    southWest = GLCoord(x, y, 0.0, true);
    northWest = GLCoord(x, y + side, 0.0, true);
    southEast = GLCoord(x + side, y, 0.0, true);
    northEast = GLCoord(x + side, y + side, 0.0, true);
}

// Gives each index of the line a thinning factor taken from the screen row of its vertex.
void GLMapObjectOrganizer::calculateLineJointPointFactor(
    const std::shared_ptr<GLLinePolygonObject>& line) const {
    const GLCoord camera(m_camera.x - m_normalizePoint[0], m_camera.y - m_normalizePoint[1],
                         m_camera.z, true);
    // A vertex is named by several indices: project each vertex once.
    const std::vector<float>& vertices = line->getPoints();
    // Vertices are packed as x, y, z, so there are size / 3 vertices.
    std::vector<float> vertexFactors(vertices.size() / 3);
    for (size_t vertex = 0; vertex < vertexFactors.size(); ++vertex) {
        const Point screen = UnitConvertor::FourByte2Screen(
            vertices[vertex * 3], vertices[vertex * 3 + 1], camera, m_bearing, m_tilt,
            m_fragmentDistance[0], m_fragmentDistance[1], m_windowWidth, m_windowHeight);
        vertexFactors[vertex] = static_cast<float>(calculateZfactor(screen));
    }
    std::vector<float> factors;
    factors.reserve(line->getIndex().size());
    for (uint16_t index : line->getIndex()) {
        // Stops at the first index outside the vertex list, so the factor list can be shorter than
        // the index list.
        if (index >= vertexFactors.size()) break;
        factors.push_back(vertexFactors[index]);
    }
    line->setJoinFactor(factors);
}

// factor = sin(tilt)·(y − h/2)/(h/2) + 1, capped at 1. With tilt 30° and h 800: y 0 gives 0.5 and
// y 100 gives 0.625. Rows below the centre give 1.
double GLMapObjectOrganizer::calculateZfactor(const Point& point) const {
    // An untilted view, or one without a window height, thins nothing.
    if (m_tilt == 0.0 || m_windowHeight <= 0) return 1.0;
    const double halfHeight = m_windowHeight / 2.0;
    double factor = std::sin(m_tilt * kDegreesToRadians) * (point.y - halfHeight) / halfHeight + 1.0;
    factor = std::min(factor, 1.0);
    // Factors below 0.5 shrink further, e.g. tilt 60° at y 0 gives 0.134 and then 0.040.
    if (factor < 0.5) factor *= 0.3;
    // A negative result is replaced by a small positive value, so the factor is never zero or
    // negative.
    if (factor < 0.0) factor = 0.0001;
    return factor;
}

bool GLMapObjectOrganizer::existCache(const std::string& key) const {
    return m_tileCache.exist(key);
}

// Only the current frame's drawables and counts are cleared. The tile cache keeps its entries.
void GLMapObjectOrganizer::clearMapObject() {
    m_mapData.clear();
    m_transparentMapData.clear();
    m_polygonCount = 0;
    m_lineCount = 0;
}

void GLMapObjectOrganizer::setOverlapArea(int width, int height) {
    m_pointOrganizer->setOverlapArea(width, height);
}

void GLMapObjectOrganizer::setTextAtlasInformation(const AtlasPlacementMap* placements) {
    m_pointOrganizer->setTextAtlasInformation(placements);
}

void GLMapObjectOrganizer::setTextureAtlasImage(const AtlasImageMap& images) {
    m_pointOrganizer->setTextureAtlasImage(images);
}

// The key comes from the tile's own header. Only points inside one of the labelClip squares become
// labels, and an empty clip keeps all of them.
void GLMapObjectOrganizer::setPointData(const K7DataGroup* tile, const std::vector<std::string>& labelClip) {
    K7DataGroup* points = K7DataTile::section(tile, K7DataTile::POINT_SECTION);
    if (!points) return;
    m_pointOrganizer->setKey(K7DataTile::quadKey(tile));
    m_pointOrganizer->setLabelClip(labelClip);
    for (K7DataBase* record : points->getContents()) m_pointOrganizer->parsePointData(record);
}

void GLMapObjectOrganizer::registratePointData() { m_pointOrganizer->registratePointData(); }

LabelView GLMapObjectOrganizer::labelView() const { return m_pointOrganizer->view(); }

bool GLMapObjectOrganizer::labelAreaFresh() const { return m_pointOrganizer->labelAreaFresh(); }

PlacedLabels GLMapObjectOrganizer::placedLabels() { return m_pointOrganizer->placedLabels(); }

void GLMapObjectOrganizer::restorePlacedLabels(const PlacedLabels& placed) {
    m_pointOrganizer->restorePlacedLabels(placed);
}

int GLMapObjectOrganizer::getIconBufferSize() const { return m_pointOrganizer->getIconBufferSize(); }

unsigned GLMapObjectOrganizer::getIconBufferID() { return m_pointOrganizer->getIconBufferID(); }

int GLMapObjectOrganizer::getTextBufferSize(const std::string& key, uint16_t image) const {
    return m_pointOrganizer->getTextBufferSize(key, image);
}

unsigned GLMapObjectOrganizer::getTextBufferID(const std::string& key, uint16_t image) {
    return m_pointOrganizer->getTextBufferID(key, image);
}

// Forgetting the indoor controllers also means that maskIndoorArea reserves nothing until
// setK7DataDetail runs again.
void GLMapObjectOrganizer::clearMapPoint() {
    m_pointOrganizer->clearBuffer();
    m_detailControllers.clear();
}

// Indoor plans are built as backmost, so they are never cached. The controller is kept so that
// maskIndoorArea can reserve its boxes. Returns false for a non-indoor tile or when no plan is
// extracted.
bool GLMapObjectOrganizer::setK7DataDetail(const K7DataGroup* tile, int layer) {
    if (!hasIndoorData(tile)) return false;
    setCurrentTile(K7DataTile::quadKey(tile));
    auto controller = std::make_shared<IndoorDataController>();
    controller->parseScopeIndoorData(tile, layer);
    std::vector<K7DataGroup*> plans;
    if (!controller->extractBackground(plans)) return false;
    // Drawn over the map every frame it is shown, never kept with the map tile's drawables.
    for (K7DataGroup* plan : plans) {
        for (K7DataBase* child : plan->getContents()) setK7DataBackGround(child, true, false);
    }
    m_detailControllers.push_back(controller);
    return true;
}

void GLMapObjectOrganizer::setPointDetailData(const K7DataGroup* tile, const std::map<std::string, int>& layers) {
    if (!hasIndoorData(tile)) return;
    const std::string key = K7DataTile::quadKey(tile);
    const auto layer = layers.find(key);
    if (layer == layers.end() || layer->second < 0) return;
    // Layer n is read from root child n + 1, e.g. layer 0 from child 1. Negative or missing layers
    // add nothing.
    const int rootChild = layer->second + 1;
    // Indoor labels are keyed by the quad key combined with the floor's rank level, so they look
    // up their own text atlas placements.
    m_pointOrganizer->setKey(TextAtlasManager::indoorKey(key, IndoorDataController::getRankLevel(tile, rootChild)));
    // The clip is cleared, so every indoor point is kept.
    m_pointOrganizer->setLabelClip({});
    IndoorDataController controller;
    controller.setTile(tile);
    std::vector<K7DataGroup*> points;
    controller.extractPointData(points, rootChild);
    for (K7DataGroup* group : points) {
        for (K7DataBase* record : group->getContents()) m_pointOrganizer->parsePointData(record);
    }
}

// setOverlapArea resets the collision mask, so this has to follow it to keep labels off the indoor
// plans.
void GLMapObjectOrganizer::maskIndoorArea() {
    for (const auto& controller : m_detailControllers) m_pointOrganizer->reserveMaskArea(controller->boundBoxes());
}

void GLMapObjectOrganizer::createQuadPolygonWithColor(const std::array<float, 4>& rgba) {
    K7DataLn4 triangles;
    // Two triangles cover the visible box: (min, min), (min, max), (max, max), then (max, max),
    // (min, min), (max, min).
    for (const auto& [x, y] : {std::pair{m_visibleMin.x, m_visibleMin.y}, {m_visibleMin.x, m_visibleMax.y},
                               {m_visibleMax.x, m_visibleMax.y}, {m_visibleMax.x, m_visibleMax.y},
                               {m_visibleMin.x, m_visibleMin.y}, {m_visibleMax.x, m_visibleMin.y}}) {
        triangles.editContents().addCoord(x, y);
    }
    // The fill is neither counted nor cached, and it keeps the default z index.
    auto polygon = std::make_shared<GLPolygonObject>(POLYGON_OBJECT);
    polygon->setVisibleRegion(m_visibleMin, m_visibleMax);
    std::shared_ptr<float> color(new float[4]{rgba[0], rgba[1], rgba[2], rgba[3]}, std::default_delete<float[]>());
    polygon->setColor(color);
    polygon->setOffset(static_cast<unsigned>(m_normalizePoint[0]), static_cast<unsigned>(m_normalizePoint[1]));
    polygon->setVertices(&triangles);
    polygon->offsetPoint(m_normalizePoint[0], m_normalizePoint[1]);
    addMapData(polygon);
}

// Emptying the cache makes every tile rebuild from its records.
void GLMapObjectOrganizer::clearMapCache() { m_tileCache.clear(); }

bool GLMapObjectOrganizer::registrateUserPointData(const std::shared_ptr<GLObject>& label) {
    return m_pointOrganizer->registrateUserPointData(label);
}

std::vector<std::shared_ptr<GLIconTextObject>> GLMapObjectOrganizer::getDrawableUserPoint() {
    return m_pointOrganizer->getDrawableUserPoint();
}

// The index is one set by getDrawableUserPoint. An index outside its list gives 0.
unsigned GLMapObjectOrganizer::getUserIconBufferID(int index) const {
    return m_pointOrganizer->getUserIconBufferIDs(index);
}

unsigned GLMapObjectOrganizer::getUserTextBufferID(int index) const {
    return m_pointOrganizer->getUserTextBufferIDs(index);
}

}  // namespace qiv

#include "TileLayerCompositor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BoxGeometry.h"
#include "FrameDrawers.h"
#include "GLCallCounter.h"
#include "GLLinePolygonObject.h"
#include "GLPolygonBaseObject.h"
#include "GLPolygonDrawer.h"
#include "GLPolygonLineDrawer.h"
#include "K7DataTile.h"
#include "Log.h"

namespace qiv {

namespace {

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

// Half width, in world units, of a line `width` design pixels wide, with
// line units of `unit` world units.
float lineHalfWidth(float width, float unit, float factor) {
    return std::min(factor * width * unit * kHalfWidthPerDesignPixel +
                        std::max(unit, kLeastHairline) * kHairlineHalfWidth,
                    unit * (factor * kWidestHalfWidth));
}

}  // namespace

TileLayerCompositor::TileLayerCompositor(FrameDrawers& drawers, MapObjectOrganizer& organizer)
    : m_drawers(drawers), m_organizer(organizer) {}

void TileLayerCompositor::startFrame() {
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
}

bool TileLayerCompositor::draw(const K7DataGroup* tile, const std::string& key, bool force) {
    bool needMask = false;
    const bool complete = m_organizer.setK7DataGround(tile, key, needMask);
    std::string tileKey = K7DataTile::quadKey(tile);
    if (tileKey.empty()) tileKey = key;
    m_layerTiles.push_back(tileKey);
    drawPrepared(needMask || force ? std::vector<std::string>{tileKey} : std::vector<std::string>{},
                 static_cast<int>(m_layerTiles.size()) - 1);
    return complete;
}

bool TileLayerCompositor::drawClipped(const K7DataGroup* tile, const std::string& tileKey,
                                      const std::vector<std::string>& keys) {
    // The squares clip whatever is drawn, the tile's own drawables or its ancestor's.
    bool needMask = true;
    const bool complete = m_organizer.setK7DataGround(tile, tileKey, needMask);
    drawPrepared(keys);
    return complete;
}

void TileLayerCompositor::drawDetail(const K7DataGroup* tile, short layer) {
    if (m_organizer.setK7DataDetail(tile, layer)) drawPrepared({});
    m_organizer.clearMapObject();
}

void TileLayerCompositor::drawDisplayPolygon(std::array<float, 4> rgba) {
    if (rgba[0] > 1.0f) {
        for (float& component : rgba) component /= 255.0f;
    }
    m_organizer.createQuadPolygonWithColor(rgba);
    drawPrepared({});
}

void TileLayerCompositor::drawPrepared(const std::vector<std::string>& clipKeys, int tile) {
    const int maskValue = clipKeys.empty() ? 0 : setQuadMask(clipKeys);
    // Drawing does not change the organizer's lists, so they are read in place.
    queue(m_organizer.getMapData(), maskValue, tile);
    queue(m_organizer.getTransparentMapData(), maskValue, tile);
    m_organizer.clearMapObject();
}

void TileLayerCompositor::queue(const MapObjectOrganizer::ObjectMap& objects, int maskValue, int tile) {
    for (const auto& entry : objects) m_layer.push_back({entry.second, maskValue, tile});
}

void TileLayerCompositor::finishLayer(bool tilesFillView) {
    // A clear would wipe out a layer drawn before in the frame.
    if (tilesFillView && m_nothingPainted) clearCommonGround();
    m_nothingPainted = m_nothingPainted && m_layer.empty();
    sortLayer();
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

void TileLayerCompositor::sortLayer() {
    // Painted bottom to top, the layer needs no depth test to keep the
    // higher z-index on top, also where one tile's drawable reaches into
    // the next tile. Of equal z-indices the first queued stays on top, as
    // it does under a depth test that passes only nearer depths.
    std::reverse(m_layer.begin(), m_layer.end());
    std::stable_sort(m_layer.begin(), m_layer.end(), [](const LayerDrawable& lower, const LayerDrawable& upper) {
        return lowerZIndex(lower.object, upper.object);
    });
}

void TileLayerCompositor::clearCommonGround() {
    if (m_layer.empty() || m_backgroundColor[3] != 1.0f) return;
    std::vector<bool> grounded(m_layerTiles.size(), false);
    const std::shared_ptr<float> colour = takeCommonGrounds(grounded);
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

std::shared_ptr<float> TileLayerCompositor::takeCommonGrounds(std::vector<bool>& grounded) {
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
    const auto grounds = std::remove_if(m_layer.begin(), m_layer.end(), [&](const LayerDrawable& drawable) {
        if (!isCommonGround(drawable)) return false;
        grounded[static_cast<size_t>(drawable.tile)] = true;
        return true;
    });
    m_layer.erase(grounds, m_layer.end());
    return colour;
}

bool TileLayerCompositor::isTileGround(const LayerDrawable& drawable, const BoundingBox4& shown) const {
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

bool TileLayerCompositor::fillsShownSquare(const std::vector<float>& triangles, size_t vertices,
                                           const std::string& key, const BoundingBox4& view) const {
    GLCoord southWest, northWest, southEast, northEast;
    m_organizer.createQuadPolygonFromQuadKey(key, southWest, northWest, southEast, northEast);
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    const double west = southWest.x - origin[0];
    const double south = southWest.y - origin[1];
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

BoundingBox4 TileLayerCompositor::shownBox() const {
    GLCoord minimum, maximum;
    m_organizer.getVisibleBoundingBox(minimum, maximum);
    // Before the frame has a visible region, every part of a square counts
    // as shown.
    constexpr double kEverywhere = std::numeric_limits<double>::infinity();
    if (!minimum.valid || !maximum.valid) {
        return {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
    }
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    const std::array<double, 2>& pixel = m_drawers.pixelDistance();
    const BoundingBox4 visible{minimum.x - origin[0], minimum.y - origin[1], maximum.x - origin[0],
                               maximum.y - origin[1]};
    return boxes::grown(visible, kShownMarginPixels * std::max(pixel[0], pixel[1]));
}

std::vector<float> TileLayerCompositor::squareTriangles(const std::vector<std::string>& keys) const {
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    std::vector<float> vertices;
    for (const std::string& key : keys) {
        GLCoord southWest, northWest, southEast, northEast;
        m_organizer.createQuadPolygonFromQuadKey(key, southWest, northWest, southEast, northEast);
        for (const GLCoord* corner :
             {&southWest, &northWest, &northEast, &northEast, &southWest, &southEast}) {
            vertices.push_back(static_cast<float>(corner->x - origin[0]));
            vertices.push_back(static_cast<float>(corner->y - origin[1]));
            vertices.push_back(static_cast<float>(corner->z));
        }
    }
    return vertices;
}

void TileLayerCompositor::fillSquares(const std::vector<std::string>& keys, const std::array<float, 4>& rgba) {
    fillTriangles(squareTriangles(keys), rgba);
}

void TileLayerCompositor::fillTriangles(const std::vector<float>& vertices, const std::array<float, 4>& rgba) {
    auto& polygons = m_drawers.get<GLPolygonDrawer>(POLYGON_OBJECT);
    polygons.setVertexArray(vertices);
    polygons.setVertexCount(static_cast<int>(vertices.size() / 3));
    polygons.setColor(GLObject::makeColor(rgba[0], rgba[1], rgba[2], rgba[3]));
    polygons.setDrawMode(GL_TRIANGLES);
    polygons.setDepthTested(false);
    polygons.draw();
}

int TileLayerCompositor::setQuadMask(const std::vector<std::string>& keys) {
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
    GLCallCounter::switchCapability(GL_STENCIL_TEST, true);
    markStencil(vertices, value);
    GLCallCounter::switchCapability(GL_STENCIL_TEST, false);
    return value;
}

void TileLayerCompositor::clipOutside(const std::vector<float>& triangles) {
    // Cleared now, a stale buffer is not cleared over the triangles' marks.
    useDepthStencil();
    GLCallCounter::switchCapability(GL_STENCIL_TEST, true);
    // Everything but the triangles keeps 1: what follows is drawn around them.
    clearStencil(1);
    markStencil(triangles, 0);
    glStencilFunc(GL_EQUAL, 1, kAllStencilBits);
}

void TileLayerCompositor::clipToMask(int maskValue) {
    if (maskValue == 0) {
        GLCallCounter::switchCapability(GL_STENCIL_TEST, false);
        return;
    }
    GLCallCounter::switchCapability(GL_STENCIL_TEST, true);
    glStencilFunc(GL_EQUAL, maskValue, kAllStencilBits);
}

void TileLayerCompositor::clearStencil(int value) {
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every other clear fills the stencil with 0.
    glClearStencil(0);
    m_depthStencilDirty = true;
    m_lastMaskValue = value;
}

void TileLayerCompositor::markStencil(const std::vector<float>& vertices, int value) {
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

void TileLayerCompositor::drawLayerObject(const std::shared_ptr<GLObject>& object) {
    switch (object->getObjectType()) {
        case POLYGON_OBJECT: drawPolygon(object, GL_TRIANGLES); break;
        case POLYGON_LINE_OBJECT: drawPolygonLine(object); break;
        default: break;
    }
}

void TileLayerCompositor::drawPolygon(const std::shared_ptr<GLObject>& object, GLenum mode) {
    auto* polygon = dynamic_cast<GLPolygonBaseObject*>(object.get());
    if (!polygon) {
        K7D_LOG_WARNING("polygon null");
        return;
    }
    if (!polygon->isColor()) return;
    auto& polygons = m_drawers.get<GLPolygonDrawer>(POLYGON_OBJECT);
    polygons.setVertexArray(polygon->getPoints());
    polygons.setVertexCount(polygon->getVerticesNum());
    polygons.setDrawMode(mode);
    polygons.setZIndex(scaledZIndex(polygon->getZindex()));
    polygons.setColor(polygon->getColor());
    polygons.setDepthTested(prepareDepthTest(*object));
    polygons.draw();
}

void TileLayerCompositor::drawPolygonLine(const std::shared_ptr<GLObject>& object) {
    auto* line = dynamic_cast<GLLinePolygonObject*>(object.get());
    if (!line) return;
    auto& lines = m_drawers.get<GLPolygonLineDrawer>(POLYGON_LINE_OBJECT);
    lines.setVertexArray(line->getPoints());
    lines.setIndexArray(line->getIndex());
    lines.setExtrude(line->getExtrude());
    lines.setLineSofar(line->getLineSofar());
    lines.setNormal(line->getSide());
    lines.setZIndex(scaledZIndex(line->getZindex()));
    lines.setScale(1.0f);
    lines.setDrawMode(GL_TRIANGLES);
    lines.setColor(line->getColor());
    const float unit = static_cast<float>(m_drawers.pixelDistance()[1] / kPixelsPerLineUnit);
    const float half =
        lineHalfWidth(line->getLineWidth(), unit, static_cast<float>(m_drawers.pixelFactor()));
    lines.setLineWidth(std::array<float, 2>{half, half * kSecondWidthShare});
    lines.setBlur(unit);
    lines.setDepthTested(prepareDepthTest(*object));
    lines.draw();
}

bool TileLayerCompositor::prepareDepthTest(const GLObject& object) {
    const bool tested = m_depthTesting || object.isTransparent();
    if (tested) useDepthStencil();
    return tested;
}

void TileLayerCompositor::startDepthLayer(bool depthTest) {
    // No stencil mask outlives the draw that set it, so the stencil is
    // cleared with the depth: the two share one buffer, which is then
    // cleared whole instead of read and masked word by word.
    if (m_depthStencilDirty) m_depthStencilStale = true;
    setDepthTest(depthTest);
}

void TileLayerCompositor::useDepthStencil() {
    m_depthStencilDirty = true;
    if (!m_depthStencilStale) return;
    glClear(kClearDepthStencil);
    m_depthStencilStale = false;
    m_lastMaskValue = 0;
}

void TileLayerCompositor::setDepthTest(bool depthTest) {
    m_depthTesting = depthTest;
    if (depthTest) {
        // Equal z-indices: what is drawn later lies on top.
        glDepthFunc(GL_LEQUAL);
        GLCallCounter::switchCapability(GL_DEPTH_TEST, true);
    } else {
        glDepthFunc(GL_LESS);
        GLCallCounter::switchCapability(GL_DEPTH_TEST, false);
    }
}

}  // namespace qiv

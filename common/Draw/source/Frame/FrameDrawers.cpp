/*
 * Makes one drawer per map object kind and gives each the program of its kind from a shared shader
 * controller. It then passes frame-wide settings on to them: the window size with the pixel
 * factor, and the camera relative to the frame origin. The constructor compiles the programs;
 * after deletePrograms, rebuildPrograms replaces the controller and hands the new programs out
 * again.
 */
#include "FrameDrawers.h"

#include "GLAtlasPointSpriteDrawer.h"
#include "GLCircleDrawer.h"
#include "GLLineJoinDrawer.h"
#include "GLPointSpriteDrawer.h"
#include "GLPolygonDrawer.h"
#include "GLPolygonLineDrawer.h"
#include "GLPolylineDrawer.h"
#include "GLTexturedPatternPolygonDrawer.h"
#include "GLTexturedPolygonDrawer.h"
#include "ShaderController.h"

namespace qiv {

namespace {

// Drawers in the order they are made; the order of `update` differs.
constexpr MapObjectType kDrawerKinds[] = {
    POLYGON_OBJECT,           POLYLINE_OBJECT,      TEXTURED_POLYGON_OBJECT,
    TEXTURED_PATTERN_POLYGON_OBJECT, POINT_SPRITE_OBJECT, ATLAS_POINT_SPRITE_OBJECT,
    POLYGON_LINE_OBJECT,      LINE_JOIN_OBJECT,     CIRCLE_OBJECT};
// The textured pattern drawer is left out of this list, so setWindowSize never calls its update.
constexpr MapObjectType kUpdatedKinds[] = {
    POLYGON_OBJECT,      TEXTURED_POLYGON_OBJECT,   POLYLINE_OBJECT,
    POINT_SPRITE_OBJECT, ATLAS_POINT_SPRITE_OBJECT, POLYGON_LINE_OBJECT,
    LINE_JOIN_OBJECT,    CIRCLE_OBJECT};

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
        // Any kind not listed above, CIRCLE_OBJECT included, gets a circle drawer.
        default: return std::make_shared<GLCircleDrawer>();
    }
}

}  // namespace

FrameDrawers::FrameDrawers() : m_shaderController(std::make_shared<ShaderController>()) {
    // Every drawer is made before adoptPrograms runs, because that step looks each kind up with
    // at(), which throws for a kind not yet in the map.
    for (MapObjectType kind : kDrawerKinds) m_drawers[kind] = makeDrawer(kind);
    adoptPrograms();
}

FrameDrawers::~FrameDrawers() = default;

void FrameDrawers::adoptPrograms() {
    for (MapObjectType kind : kDrawerKinds) {
        m_drawers.at(kind)->setShaderProgram(m_shaderController->getShaderProgram(kind));
        m_drawers.at(kind)->initialize();
    }
}

void FrameDrawers::rebuildPrograms() {
    // A polygon program that is still present means the controller kept its programs, so they are
    // recompiled in place.
    if (m_shaderController->getShaderProgram(POLYGON_OBJECT)) {
        m_shaderController->reCreateProgram();
        return;
    }
    // deletePrograms dropped the programs along with the old context.
    m_shaderController = std::make_shared<ShaderController>();
    // The fresh controller's programs are handed to every drawer again, replacing the ones they
    // held.
    adoptPrograms();
}

void FrameDrawers::deletePrograms() { m_shaderController->deleteProgram(); }

void FrameDrawers::setWindowSize(int width, int height) {
    for (MapObjectType kind : kUpdatedKinds) {
        m_drawers.at(kind)->update(width, height, m_pixelFactor);
    }
}

void FrameDrawers::setCamera(const GLCoord& camera, double originX, double originY, double bearing,
                             double tilt) {
    // The camera is made relative to the frame origin in x and y and keeps its height; e.g. camera
    // (1000, 500) and origin (900, 400) give (100, 100).
    const GLCoord relative(camera.x - originX, camera.y - originY, camera.z, true);
    // Bearing and tilt are negated, and every drawer in the map gets the camera, the textured
    // pattern drawer included.
    for (auto& entry : m_drawers) entry.second->setCameraPosition(relative, -bearing, -tilt);
    m_frameOrigin = {originX, originY};
}

void FrameDrawers::drawSprites(GLuint vertexBuffer, size_t sprites, unsigned textureUnit,
                               unsigned texture) {
    auto& atlas = get<GLAtlasPointSpriteDrawer>(ATLAS_POINT_SPRITE_OBJECT);
    atlas.setVertexBuffer(vertexBuffer);
    atlas.setModelRotationZAngle(0.0f);
    atlas.setPointSize(static_cast<float>(sprites));
    atlas.setTextureUnitNo(textureUnit);
    atlas.setTextureID(texture);
    atlas.draw();
}

}  // namespace qiv

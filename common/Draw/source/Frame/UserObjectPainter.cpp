/*
 * Paints the application's own objects through the compositor and the frame drawers. Each draw
 * first gives the object the organizer's visible box, and areas and overlays also the frame origin
 * as offset; a hidden object or a failed registration draws nothing. Lines, areas and circles then
 * take the frame origin through offsetPoint before the compositor draws them at once. Labels take
 * two steps: registrateUserPoint places them with the organizer, and drawUserPoint later draws
 * those it reports drawable. Each texture made here is deleted right after its draw.
 */
#include "UserObjectPainter.h"

#include "FrameDrawers.h"
#include "GLCircleObject.h"
#include "GLGroundOverlayObject.h"
#include "GLIconTextObject.h"
#include "GLLinePolygonObject.h"
#include "GLPolygonObject.h"
#include "GLTexturedPolygonDrawer.h"
#include "MapObjectOrganizer.h"
#include "TextureManager.h"
#include "TexturedPolygonBuffer.h"
#include "TileLayerCompositor.h"

namespace qiv {

UserObjectPainter::UserObjectPainter(TileLayerCompositor& compositor, FrameDrawers& drawers,
                                     MapObjectOrganizer& organizer, TextureManager& textures)
    : m_compositor(compositor), m_drawers(drawers), m_organizer(organizer), m_textures(textures) {}

bool UserObjectPainter::registerUserObject(GLObject& object) const {
    GLCoord minimum, maximum;
    m_organizer.getVisibleBoundingBox(minimum, maximum);
    minimum.valid = true;
    maximum.valid = true;
    object.setVisibleRegion(minimum, maximum);
    return object.registrateUserData();
}

bool UserObjectPainter::registerAtFrameOrigin(GLObject& object) const {
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    // The cast drops fractions, so an origin of (1234.7, 56.2) becomes the offset (1234, 56).
    object.setOffset(static_cast<unsigned>(origin[0]), static_cast<unsigned>(origin[1]));
    return registerUserObject(object);
}

bool UserObjectPainter::drawUserPolygonLine(const std::shared_ptr<GLLinePolygonObject>& line) {
    // A hidden line, or one of width 0, is neither registered nor drawn.
    if (!line->getVisibleFlag() || line->getLineWidth() == 0.0f) return false;
    if (!registerUserObject(*line)) return false;
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    line->offsetPoint(origin[0], origin[1]);
    // Joint factors are computed only after the points have taken the frame origin, and the line
    // is drawn now rather than queued.
    m_organizer.calculateLineJointPointFactor(line);
    m_compositor.drawPolygonLine(line);
    return true;
}

bool UserObjectPainter::drawUserPolygon(const std::shared_ptr<GLPolygonObject>& polygon) {
    if (!polygon->getVisibleFlag() || !registerAtFrameOrigin(*polygon)) return false;
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    polygon->offsetPoint(origin[0], origin[1]);
    // Without inner points, the area is drawn with no stencil clip.
    const bool holes = !polygon->getInnerPolygonPoints().empty();
    // The area is drawn around its holes.
    if (holes) m_compositor.clipOutside(polygon->getInnerPolygonPoints());
    m_compositor.drawPolygon(polygon, GL_TRIANGLES);
    // Turns the stencil test off again so that later draws are not cut by the holes' mask; it must
    // follow every clipOutside.
    if (holes) m_compositor.clipToMask(0);
    // The outline is drawn after the clip is lifted, so the holes do not cut it.
    drawStrokeLine(polygon);
    return true;
}

bool UserObjectPainter::drawStrokeLine(const std::shared_ptr<GLObject>& object) {
    // Objects that are not GLPolygonBaseObject, or that have strokes turned off, answer false.
    // Every stroke goes through drawUserPolygonLine, which skips hidden or zero-width strokes, and
    // the answer is true even when none was drawn.
    auto* polygon = dynamic_cast<GLPolygonBaseObject*>(object.get());
    if (!polygon || !polygon->isStrokeEnabled()) return false;
    for (const auto& stroke : polygon->getStrokeObjects()) drawUserPolygonLine(stroke);
    return true;
}

bool UserObjectPainter::drawUserCircle(const std::shared_ptr<GLCircleObject>& circle) {
    if (!circle->getVisibleFlag()) return false;
    if (!registerUserObject(*circle)) return false;
    // A circle without a colour is still registered but draws neither fill nor outline.
    if (!circle->isColor()) return false;
    const std::array<double, 2>& origin = m_drawers.frameOrigin();
    circle->offsetPoint(origin[0], origin[1]);
    m_compositor.drawPolygon(circle, GL_TRIANGLE_FAN);
    drawStrokeLine(circle);
    return true;
}

bool UserObjectPainter::drawUserGroundOverlay(const std::shared_ptr<GLGroundOverlayObject>& overlay) {
    if (!overlay->getVisibleFlag() || !registerAtFrameOrigin(*overlay)) return false;
    const GLuint texture = overlayTexture(*overlay);
    auto& textured = m_drawers.get<GLTexturedPolygonDrawer>(TEXTURED_POLYGON_OBJECT);
    // An overlay without a buffer draws from buffer 0.
    textured.setVertexBuffer(overlay->getBuffer() ? overlay->getBuffer()->getBufferID() : 0);
    // Scaled like tile areas so that one depth test orders them; a z-index of 2 becomes depth 32.
    textured.setZIndex(TileLayerCompositor::scaledZIndex(overlay->getZindex()));
    textured.setAlpha(overlay->getOpacity());
    textured.setVertexCount(overlay->getVerticesNum());
    textured.setDrawMode(GL_TRIANGLES);
    textured.setTextureID(texture);
    // Clears stale depth and stencil before the overlay writes them.
    m_compositor.useDepthStencil();
    textured.draw();
    if (texture != TextureUnits::kNoTexture) m_textures.deleteTexture(texture);
    return true;
}

GLuint UserObjectPainter::overlayTexture(const GLGroundOverlayObject& overlay) {
    const std::vector<unsigned char>* pixels = overlay.getPixels();
    // The height is not checked; only missing or empty pixels, or a width of 0, give no texture.
    if (!pixels || pixels->empty() || overlay.getTextureWidth() == 0) return TextureUnits::kNoTexture;
    return m_textures.createTextTexture(pixels->data(), overlay.getTextureWidth(), overlay.getTextureHeight(),
                                        GL_RGBA);
}

bool UserObjectPainter::registrateUserPoint(const std::shared_ptr<GLIconTextObject>& label) {
    return m_organizer.registrateUserPointData(label);
}

bool UserObjectPainter::drawUserPoint() {
    for (const std::shared_ptr<GLIconTextObject>& label : m_organizer.getDrawableUserPoint()) {
        // Icons are drawn before text, and each part is skipped when its info is empty; the sprite
        // count is the info's size.
        if (!label->getIconInformation().empty()) {
            drawUserSprites(m_organizer.getUserIconBufferID(label->getIconBufferIndex()),
                            label->getIconInformation().size(), label->getIconAtlasPixels(),
                            label->getIconAtlasSize());
        }
        if (!label->getTextAtlasInfo().empty()) {
            drawUserSprites(m_organizer.getUserTextBufferID(label->getTextBufferIndex()),
                            label->getTextAtlasInfo().size(), label->getTextAtlasPixels(),
                            label->getTextAtlasSize());
        }
    }
    return true;
}

void UserObjectPainter::drawUserSprites(unsigned vertexBuffer, size_t sprites, const unsigned char* pixels,
                                        int side) {
    // Buffer 0 means the label has no sprites here.
    if (vertexBuffer == 0) return;
    // Without pixels or a positive side, the sprites are drawn with texture 0, and nothing is
    // deleted afterwards.
    const GLuint texture = pixels && side > 0 ? m_textures.createTextTexture(pixels, side, side, GL_RGBA) : 0;
    m_drawers.drawSprites(vertexBuffer, sprites, TextureUnits::kOwnTexture, texture);
    if (texture != 0) m_textures.deleteTexture(texture);
}

}  // namespace qiv

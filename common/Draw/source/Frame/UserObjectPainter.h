#ifndef TOLKMAPS_DRAW_USEROBJECTPAINTER_H
#define TOLKMAPS_DRAW_USEROBJECTPAINTER_H

#include <GLES2/gl2.h>

#include <cstddef>
#include <memory>

namespace qiv {

class FrameDrawers;
class GLCircleObject;
class GLGroundOverlayObject;
class GLIconTextObject;
class GLLinePolygonObject;
class GLObject;
class GLPolygonObject;
class MapObjectOrganizer;
class TextureManager;
class TileLayerCompositor;

// Paints the application's objects over the map: lines, areas (with their
// holes left open), circles, ground overlays and labels. Each object gets
// the frame origin and visible box and rebuilds its vertices against them;
// areas and lines are drawn through the compositor, which owns the depth
// and stencil state.
//
// Render thread, GL context current; owns only the textures it makes for
// one draw, not the objects, drawers, organizer or compositor.
class UserObjectPainter {
public:
    UserObjectPainter(TileLayerCompositor& compositor, FrameDrawers& drawers, MapObjectOrganizer& organizer,
                      TextureManager& textures);

    // Each answers whether it drew.
    bool drawUserPolygonLine(const std::shared_ptr<GLLinePolygonObject>& line);
    bool drawUserPolygon(const std::shared_ptr<GLPolygonObject>& polygon);
    bool drawUserCircle(const std::shared_ptr<GLCircleObject>& circle);
    bool drawUserGroundOverlay(const std::shared_ptr<GLGroundOverlayObject>& overlay);
    // Registers a label for placement on the organizer's collision area;
    // false when it is not shown.
    bool registrateUserPoint(const std::shared_ptr<GLIconTextObject>& label);
    // Draws the icons and texts of the placed labels.
    bool drawUserPoint();

private:
    // Gives an application object the frame's visible box and registers it.
    bool registerUserObject(GLObject& object) const;
    // The same for an object that keeps its vertices against an offset: it
    // takes the frame origin (whole world units) as that offset first.
    bool registerAtFrameOrigin(GLObject& object) const;
    // Draws the outline of an area or circle when it has one enabled.
    bool drawStrokeLine(const std::shared_ptr<GLObject>& object);
    // The texture of an overlay's pixels, made for this draw only;
    // TextureUnits::kNoTexture when it has none.
    GLuint overlayTexture(const GLGroundOverlayObject& overlay);
    // One application label's sprites from its own atlas pixels (side x side
    // RGBA), with the texture made for this draw only.
    void drawUserSprites(unsigned vertexBuffer, size_t sprites, const unsigned char* pixels, int side);

    TileLayerCompositor& m_compositor;
    FrameDrawers& m_drawers;
    MapObjectOrganizer& m_organizer;
    TextureManager& m_textures;
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_DRAW_FRAMEDRAWERS_H
#define TOLKMAPS_DRAW_FRAMEDRAWERS_H

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>
#include <map>
#include <memory>

#include "CoordTypes.h"
#include "GLObjectDrawer.h"
#include "MapObjectType.h"

namespace qiv {

class ShaderController;

// The drawer of every drawable kind with its program, and the view of the
// frame they draw in: the frame origin, the world size of a pixel and the
// pixel factor (screen density over the reference density). The tile
// layers, the application's objects and the labels all draw through it.
//
// Render thread, GL context current; owns the shader programs and the
// drawers. The constructor compiles the programs.
class FrameDrawers {
public:
    FrameDrawers();
    ~FrameDrawers();
    FrameDrawers(const FrameDrawers&) = delete;
    FrameDrawers& operator=(const FrameDrawers&) = delete;

    // Rebuilds the programs for a (re)created context: recompiles them, or
    // makes them anew after deletePrograms.
    void rebuildPrograms() TM_REQUIRES(GLObjectDrawer::mtx);
    // Drops the programs along with their context.
    void deletePrograms();
    // Screen density over the reference density; taken by the next
    // setWindowSize and by every line's width.
    void setPixelFactor(double factor) { m_pixelFactor = factor; }
    // Surface size in pixels; every drawer's view follows.
    void setWindowSize(int width, int height);
    // The frame's camera (world units, z its height), frame origin (world
    // units) and angles in degrees.
    void setCamera(const GLCoord& camera, double originX, double originY, double bearing, double tilt);
    // World units per screen pixel along x and y for this frame.
    void setPixelDistance(double x, double y) { m_pixelDistance = {x, y}; }

    // The drawer of `kind`, as the class that draws that kind.
    template <class Drawer>
    Drawer& get(MapObjectType kind) const {
        return static_cast<Drawer&>(*m_drawers.at(kind));
    }
    // Draws `sprites` point sprites of the vertex buffer with the atlas
    // `texture` bound to `textureUnit`, unrotated.
    void drawSprites(GLuint vertexBuffer, size_t sprites, unsigned textureUnit, unsigned texture);

    const std::array<double, 2>& frameOrigin() const { return m_frameOrigin; }
    const std::array<double, 2>& pixelDistance() const { return m_pixelDistance; }
    double pixelFactor() const { return m_pixelFactor; }

private:
    // Gives every drawer the program of its kind.
    void adoptPrograms();

    std::shared_ptr<ShaderController> m_shaderController;
    std::map<MapObjectType, std::shared_ptr<GLObjectDrawer>> m_drawers;
    std::array<double, 2> m_frameOrigin{};
    std::array<double, 2> m_pixelDistance{};
    double m_pixelFactor = 1.0;
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_DRAW_TILELAYERCOMPOSITOR_H
#define TOLKMAPS_DRAW_TILELAYERCOMPOSITOR_H

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "MapObjectOrganizer.h"

class K7DataGroup;

namespace qiv {

class FrameDrawers;
class GLObject;

// Composes the frame's tile layers: queues each tile's areas and lines
// (clipped to the tile's square through the stencil buffer when an ancestor
// stands in for it) and draws a layer bottom to top by z-index. Owns the
// depth and stencil state of the frame: when they are to be cleared, which
// stencil values the tile masks took, whether the current depth layer tests
// depth; whatever else draws areas, lines or stencil marks goes through it.
//
// z-indices are scaled by kZIndexScale and written as depth, so one depth
// test orders areas and lines across tiles.
//
// Render thread, GL context current; owns the queued layer, not the drawers
// nor the organizer.
class TileLayerCompositor {
public:
    // Depth units per z-index step.
    static constexpr float kZIndexScale = 16.0f;
    static float scaledZIndex(float zIndex) { return kZIndexScale * zIndex; }

    TileLayerCompositor(FrameDrawers& drawers, MapObjectOrganizer& organizer);

    // Red, green, blue, alpha in 0 .. 1: the colour the frame is cleared to.
    void setBackgroundColor(const std::array<float, 4>& rgba) { m_backgroundColor = rgba; }
    const std::array<float, 4>& backgroundColor() const { return m_backgroundColor; }

    // Clears colour (to the background colour), leaves depth and stencil to
    // be cleared before their first use, drops what was queued and not
    // drawn and turns the depth test off.
    void startFrame();
    // Queues one tile's drawables for the layer, clipped to the tile's
    // square when an ancestor stands in for it or `force` is set. False while
    // the tile could not be built completely.
    bool draw(const K7DataGroup* tile, const std::string& key, bool force);
    // Queues a tile's drawables (`tileKey` when its header names none)
    // clipped to the squares of `keys`. False while it could not be built
    // completely.
    bool drawClipped(const K7DataGroup* tile, const std::string& tileKey, const std::vector<std::string>& keys);
    // Queues the floor plan of indoor layer `layer` of an indoor tile.
    void drawDetail(const K7DataGroup* tile, short layer);
    // Queues a quad of `rgba` over the view (components 0 .. 1, or 0 .. 255
    // when the first is above 1).
    void drawDisplayPolygon(std::array<float, 4> rgba);
    // Draws what was queued since the last call bottom to top by z-index
    // (of equal z-indices, the first queued ends on top); opaque drawables
    // untested, translucent ones depth tested. `tilesFillView`: the tiles
    // queued with draw cover the view, which is then cleared to their
    // common ground's colour instead of painted with it.
    void finishLayer(bool tilesFillView = false);
    // Has depth and stencil cleared before their next use unless nothing
    // was drawn into them since the last clear, and turns the depth test on
    // (passing equal depths) or off for what follows.
    void startDepthLayer(bool depthTest);

    // Draws an area drawable (`mode` its triangles' layout) or a line
    // drawable now, depth tested when the depth layer tests depth or the
    // drawable is translucent.
    void drawPolygon(const std::shared_ptr<GLObject>& object, GLenum mode);
    void drawPolygonLine(const std::shared_ptr<GLObject>& object);
    // Clears depth and stencil when a clear is due, before a draw that tests
    // or marks them, and counts them as written.
    void useDepthStencil();
    // Lets the following draws through only outside the triangles (x, y, z
    // per vertex, relative to the frame origin), until clipToMask(0).
    void clipOutside(const std::vector<float>& triangles);
    // Lets only the stencil's `maskValue` through; 0 turns the test off.
    void clipToMask(int maskValue);

private:
    // A drawable queued for the layer, with the stencil value of the
    // squares that clip it; 0 when nothing clips it.
    struct LayerDrawable {
        std::shared_ptr<GLObject> object;
        int maskValue;
        // Index of the tile in m_layerTiles that draw queued it for; -1
        // for the drawables of the other calls.
        int tile;
    };

    // Queues what the organizer prepared, clipped to the squares of
    // `clipKeys` when there are any, and empties the organizer's lists;
    // `tile` as in LayerDrawable.
    void drawPrepared(const std::vector<std::string>& clipKeys, int tile = -1);
    void queue(const MapObjectOrganizer::ObjectMap& objects, int maskValue, int tile);
    // Orders the layer bottom to top by z-index; of equal z-indices the
    // first queued comes last.
    void sortLayer();
    // Clears the view to the colour of a ground (an opaque area that fills
    // the part of its tile's square that the view shows) of the layer's
    // lowest z-index and takes the grounds of that z-index and colour out of
    // the layer; the squares of the tiles without one are filled with the
    // background colour again.
    void clearCommonGround();
    // Takes the grounds of the layer's lowest z-index that share the first
    // one's colour out of the layer, marks their tiles in `grounded` and
    // answers that colour; null when there is no such ground.
    std::shared_ptr<float> takeCommonGrounds(std::vector<bool>& grounded);
    // Two triangles (x, y, z per vertex, relative to the frame origin) over
    // the square of each key.
    std::vector<float> squareTriangles(const std::vector<std::string>& keys) const;
    // Fills the squares of `keys` with `rgba` (0 .. 1), untested and
    // blended only when translucent.
    void fillSquares(const std::vector<std::string>& keys, const std::array<float, 4>& rgba);
    // The same for triangles (x, y, z per vertex, relative to the frame origin).
    void fillTriangles(const std::vector<float>& vertices, const std::array<float, 4>& rgba);
    // Whether a queued drawable is an opaque area that fills the shown part
    // of the square of the tile it was queued for; `shown` is shownBox(),
    // taken once per frame.
    bool isTileGround(const LayerDrawable& drawable, const BoundingBox4& shown) const;
    // Whether the triangles (x, y, z per vertex, relative to the frame
    // origin) lie within the square of `key` and fill the part of it that
    // lies in `view`. What lies beyond the view need not be filled: land
    // over all that the view shows of a coast tile hides the tile's sea.
    bool fillsShownSquare(const std::vector<float>& triangles, size_t vertices,
                          const std::string& key, const BoundingBox4& view) const;
    // The box of the plane that the view shows, relative to the frame
    // origin, with a margin of a few pixels.
    BoundingBox4 shownBox() const;
    // Marks the squares of `keys` in the stencil with a value of their own
    // and answers it.
    int setQuadMask(const std::vector<std::string>& keys);
    void drawLayerObject(const std::shared_ptr<GLObject>& object);
    // Whether a drawable is drawn depth tested: when the depth layer tests
    // depth or the drawable is translucent. Clears depth and stencil first
    // when it is and a clear is due.
    bool prepareDepthTest(const GLObject& object);
    // Turns the depth test on (passing equal depths) or off (passing only
    // nearer ones, for the translucent drawables that test it anyway).
    void setDepthTest(bool depthTest);
    // Fills the stencil with `value`; later clears fill it with 0 again.
    void clearStencil(int value);
    // Writes `value` into the stencil under the triangles (x, y, z per
    // vertex) without touching colour or depth.
    void markStencil(const std::vector<float>& vertices, int value);

    FrameDrawers& m_drawers;
    MapObjectOrganizer& m_organizer;
    // The design's map background once one is registered, transparent black
    // until then.
    std::array<float, 4> m_backgroundColor{};
    // Whether a draw wrote depth or stencil since they were last cleared:
    // a depth layer over nothing new needs no clearing.
    bool m_depthStencilDirty = true;
    // Whether depth and stencil are to be cleared before their next use:
    // they hold an earlier frame's or an earlier depth layer's values.
    bool m_depthStencilStale = true;
    // Whether the current layer tests depth (startDepthLayer).
    bool m_depthTesting = false;
    // Queued for finishLayer, in the order queued, and the keys of the
    // tiles draw queued since the frame began.
    std::vector<LayerDrawable> m_layer;
    std::vector<std::string> m_layerTiles;
    // Whether no layer has been drawn since the frame began.
    bool m_nothingPainted = true;
    // The value the last tile mask marked its squares with, 1 to 255: each
    // mask takes the next, so that the marks of earlier masks need no
    // clearing. The value the stencil was last cleared to, until then.
    int m_lastMaskValue = 0;
};

}  // namespace qiv

#endif

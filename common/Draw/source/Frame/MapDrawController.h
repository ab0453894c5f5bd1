#ifndef TOLKMAPS_DRAW_MAPDRAWCONTROLLER_H
#define TOLKMAPS_DRAW_MAPDRAWCONTROLLER_H

#include <GLES2/gl2.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "LRUCache.h"
#include "MapObjectOrganizer.h"
#include "MapObjectType.h"
#include "TextAtlasManager.h"
#include "TextureCache.h"
#include "TextureManager.h"

class K7DataCtg;
class K7DataGroup;

namespace qiv {

class GLCircleObject;
class GLGroundOverlayObject;
class GLIconTextObject;
class GLLinePolygonObject;
class GLObject;
class GLObjectDrawer;
class GLPolygonObject;
class ShaderController;

// The keys without tiles that a stand-in tile covers, by the stand-in's key.
using LabelClips = std::map<std::string, std::vector<std::string>>;

// The engine's renderer: clears the frame, draws each available tile's
// drawables (clipped to the tile's square through the stencil buffer when an
// ancestor stands in for it) and the application's objects.
//
// Every vertex reaches GL as a float relative to the frame origin (a world
// point chosen per frame), so positions stay exact at the deepest levels.
// z-indices are scaled by 16 and written as depth, so one depth test orders
// areas and lines across tiles.
//
// Every operation runs on the render thread with the GL context current; the
// constructor compiles the programs.
class MapDrawController {
public:
    // Depth units per z-index step.
    static constexpr float kZIndexScale = 16.0f;
    // The dpi at which one design pixel is one screen pixel.
    static constexpr double kReferenceDpi = 326.0;

    MapDrawController();
    ~MapDrawController();
    MapDrawController(const MapDrawController&) = delete;
    MapDrawController& operator=(const MapDrawController&) = delete;

    // Rebuilds the programs for a (re)created context and takes the screen
    // density; clears colour, depth and stencil.
    void initialize(int dpi);
    void deleteProgram();
    // Surface size in pixels; every drawer's view follows.
    void setWindowSize(int width, int height);
    // Takes the background colour and the icon atlases of the design set
    // named `designName` among the global data's set groups. Nothing changes
    // when no set has that name.
    void registrateIconTexture(K7DataCtg* designs, const std::string& designName);
    // The frame's camera (world units, z its height), frame origin (world
    // units), angles in degrees and zoom (fractional level).
    void setCamera(const GLCoord& camera, double originX, double originY, double bearing,
                   double tilt, double zoom);
    // World units per screen pixel along x and y for this frame.
    void setPixelDistance(double x, double y);
    // The four ground corners of the view.
    void setVisibleRegion(const GLCoord* corners);
    // Clears colour (to the background colour), leaves depth and stencil to
    // be cleared before their first use, drops what was queued and not
    // drawn, and starts a frame in the organizer.
    void clearBuffer();
    // Drops the label textures and the organizer's cached tiles.
    void clearMemoryCache();

    // Queues one tile (or a missing tile's placeholder) for the layer;
    // `force` clips it to its square in any case. False while the tile
    // could not be drawn completely, so that the frame is drawn again.
    bool draw(K7DataGroup* tile, const std::string& key, bool force);
    // Queues a tile (`tileKey` when its header names none) clipped to the
    // squares of `keys`: an ancestor standing in for tiles the service has
    // none of. False while the tile could not be drawn completely.
    bool drawClipped(K7DataGroup* tile, const std::string& tileKey,
                     const std::vector<std::string>& keys);
    // Draws what draw, drawClipped, drawDetail and drawDisplayPolygon queued
    // since the last call, bottom to top by z-index across all tiles (of
    // equal z-indices, the first queued ends on top). Opaque drawables are drawn
    // without depth testing, which spares the depth buffer's reads and
    // writes on most of the frame's pixels; translucent ones test depth, so
    // that a pixel is blended once per z-index. `tilesFillView`: the tiles
    // queued with draw cover the whole view, so that the view is cleared to
    // the colour of the tiles' grounds (opaque areas filling their squares
    // beneath all else) instead of painted with them; the squares of tiles
    // without such a ground are filled with the background colour.
    void finishLayer(bool tilesFillView = false);
    // Builds the drawables of an ancestor tile into the organizer's cache
    // without drawing them; nothing when they are cached already.
    void entry(K7DataGroup* tile, const std::string& key);

    // Map labels of the frame's tiles (by key, in key order): places them
    // and draws the icons, then the texts of every atlas image. `images` are
    // the tiles' atlas images; only the keys in `withPixels` carry pixels,
    // the others must have their textures cached. The label texture cache
    // grows to hold every image of the frame. False when an image could not
    // be drawn (its texture had left the cache and no pixels came with it).
    // A tile in `clips` stands in for keys without tiles: only its labels
    // over those keys are placed.
    bool drawPoint(const std::map<std::string, K7DataGroup*>& tiles,
                   const AtlasPlacementMap& placements, const AtlasImageMap& images,
                   const std::vector<std::string>& withPixels, const LabelClips& clips);
    // Indoor floors, drawn over the map. Queues the floor plan of layer
    // `layer` (indoor root child: layer index + 1) of an indoor tile.
    void drawDetail(K7DataGroup* tile, short layer);
    // Queues a quad of `rgba` over the view (components 0 .. 1, or 0 .. 255
    // when the first is above 1), such as a half-transparent black that
    // darkens the map under a basement floor.
    void drawDisplayPolygon(std::array<float, 4> rgba);
    // The labels of one floor of indoor tiles (by quad key), kept off the
    // buildings whose plans were drawn this frame. `layers` gives each
    // tile's layer index; placements and images are keyed by the tile's
    // indoor atlas key (TextAtlasManager::indoorKey); only the keys in
    // `withPixels` carry pixels, as for drawPoint. False when an image could
    // not be drawn.
    bool drawDetailPoint(const std::map<std::string, K7DataGroup*>& tiles, const AtlasPlacementMap& placements,
                         const AtlasImageMap& images, const std::vector<std::string>& withPixels,
                         const std::map<std::string, int>& layers);
    // Whether every atlas image of a tile's labels has its texture cached,
    // so that its atlas is needed without pixels.
    bool hasTextTextures(const std::string& tileKey) const;
    // Drops every cached label texture.
    void clearTextTextures();

    // Application objects: each answers whether it drew. The objects get the
    // frame origin and visible box and rebuild their vertices against it.
    bool drawUserPolygonLine(const std::shared_ptr<GLLinePolygonObject>& line);
    bool drawUserPolygon(const std::shared_ptr<GLPolygonObject>& polygon);
    bool drawUserCircle(const std::shared_ptr<GLCircleObject>& circle);
    bool drawUserGroundOverlay(const std::shared_ptr<GLGroundOverlayObject>& overlay);
    // Has the depth buffer (and the stencil) cleared before their next use,
    // unless nothing was drawn into them since they were cleared, so that
    // what follows lies over everything drawn so far, and turns the depth
    // test on (passing equal depths, so that of equal z-indices the later
    // drawn is on top) or off for it.
    void startDepthLayer(bool depthTest);
    // Application labels: registers one for placement on the organizer's
    // collision area (false when it is not shown), then, once all are
    // registered and placed, draws the placed ones.
    bool registrateUserPoint(const std::shared_ptr<GLIconTextObject>& label);
    bool drawUserPoint();

    // Icon used to find the texture of the map's icons.
    static constexpr unsigned kMapIconProbe = 157;

    const std::array<float, 4>& getBackgroundColor() const { return m_backgroundColor; }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }
    MapObjectOrganizer& getOrganizer() { return *m_organizer; }

private:
    // Gives every drawer the program of its kind.
    void adoptPrograms();
    template <class Drawer>
    Drawer& drawer(MapObjectType kind) const;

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
    // Clears the view to the colour of a ground (an opaque area that fills
    // the part of its tile's square that the view shows) of the layer's
    // lowest z-index and takes the grounds of that z-index and colour out of
    // the layer; the squares of the tiles without one are filled with the
    // background colour again.
    void clearCommonGround();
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
    // Lets only the stencil's `maskValue` through; 0 turns the test off.
    void clipToMask(int maskValue);
    void drawLayerObject(const std::shared_ptr<GLObject>& object);
    void drawPolygon(const std::shared_ptr<GLObject>& object, GLenum mode);
    void drawPolygonLine(const std::shared_ptr<GLObject>& object);
    // Turns the depth test on (passing equal depths) or off (passing only
    // nearer ones, for the translucent drawables that test it anyway).
    void setDepthTest(bool depthTest);
    // Writes 0 into the stencil inside the polygon's holes, 1 elsewhere, and
    // lets the following fill through where the stencil is 1.
    void drawInnerPolygon(const GLPolygonObject& polygon);
    // Fills the stencil with `value`; later clears fill it with 0 again.
    void clearStencil(int value);
    // Clears depth and stencil when a clear is due, before a draw that
    // tests or marks them.
    void useDepthStencil();
    // Writes `value` into the stencil under the triangles (x, y, z per
    // vertex) without touching colour or depth.
    void markStencil(const std::vector<float>& vertices, int value);
    bool drawStrokeLine(const std::shared_ptr<GLObject>& object);
    // Gives an application object the frame's visible box and registers it.
    bool registerUserObject(GLObject& object) const;
    float scaledZIndex(float zIndex) const { return kZIndexScale * zIndex; }
    // One application label's sprites from its own atlas pixels (side x side
    // RGBA), with the texture made for this draw only.
    void drawUserSprites(unsigned vertexBuffer, size_t sprites, const unsigned char* pixels, int side);
    // Places the labels read so far, then draws their icons and texts.
    bool drawPlacedPoints(const AtlasImageMap& images, const std::vector<std::string>& withPixels);
    void drawIcon();
    bool drawText(const AtlasImageMap& images, const std::vector<std::string>& withPixels);
    // Grows both label texture caches to hold `textures` at once.
    void reserveTextTextures(size_t textures);
    // The cached texture of one atlas image, made from its pixels on a miss.
    GLuint cacheTextTexture(const std::string& tileKey, const AtlasImage& image, size_t index);

    std::shared_ptr<ShaderController> m_shaderController;
    std::map<MapObjectType, std::shared_ptr<GLObjectDrawer>> m_drawers;
    TextureManager m_textureManager;
    std::shared_ptr<MapObjectOrganizer> m_organizer;
    // Red, green, blue, alpha in 0 .. 1; the design's map background once
    // one is registered, transparent black until then.
    std::array<float, 4> m_backgroundColor{};
    double m_zoom = 0.0;
    std::array<double, 2> m_pixelDistance{};
    std::array<double, 2> m_frameOrigin{};
    double m_tilt = 0.0;
    double m_bearing = 0.0;
    GLCoord m_camera;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    int m_dpi = 0;
    double m_pixelFactor = 1.0;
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
    // The keys of the texture manager's label texture cache, kept in step
    // with it (same capacity, same order of use), which tells without
    // touching it whether a texture is cached.
    LRUCache<std::string, bool> m_textTextureKeys{TextureCache::kCapacity};
    // Atlas images of each tile whose label textures were made.
    std::map<std::string, size_t> m_textImageCount;
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_DRAW_MAPDRAWCONTROLLER_H
#define TOLKMAPS_DRAW_MAPDRAWCONTROLLER_H

#include <GLES2/gl2.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoordTypes.h"
#include "FrameDrawers.h"
#include "LabelPlacementInputs.h"
#include "LabelTextureCache.h"
#include "MapObjectOrganizer.h"
#include "MapObjectType.h"
#include "TextAtlasManager.h"
#include "TextureManager.h"
#include "TileLayerCompositor.h"
#include "UserObjectPainter.h"

class K7DataCtg;
class K7DataGroup;

namespace qiv {

class GLCircleObject;
class GLGroundOverlayObject;
class GLIconTextObject;
class GLLinePolygonObject;
class GLPolygonObject;

// The keys without tiles that a stand-in tile covers, by the stand-in's key.
using LabelClips = std::map<std::string, std::vector<std::string>>;

// The engine's renderer: clears the frame, draws each available tile's
// drawables (clipped to the tile's square through the stencil buffer when an
// ancestor stands in for it) and the application's objects. It keeps the
// frame's order; the tile layers are composed by a TileLayerCompositor, the
// application's objects painted by a UserObjectPainter, and the labels'
// textures kept by a LabelTextureCache.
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
    static constexpr float kZIndexScale = TileLayerCompositor::kZIndexScale;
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
    void registrateIconTexture(const K7DataCtg* designs, const std::string& designName);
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
    bool draw(const K7DataGroup* tile, const std::string& key, bool force);
    // Queues a tile (`tileKey` when its header names none) clipped to the
    // squares of `keys`: an ancestor standing in for tiles the service has
    // none of. False while the tile could not be drawn completely.
    bool drawClipped(const K7DataGroup* tile, const std::string& tileKey,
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
    void entry(const K7DataGroup* tile, const std::string& key);

    // Map labels of the frame's tiles (by key, in key order): places them
    // and draws the icons, then the texts of every atlas image. `images` are
    // the tiles' atlas images; only the keys in `withPixels` carry pixels,
    // the others must have their textures cached. The label texture cache
    // grows to hold every image of the frame. False when an image could not
    // be drawn (its texture had left the cache and no pixels came with it).
    // A tile in `clips` stands in for keys without tiles: only its labels
    // over those keys are placed.
    bool drawPoint(const std::map<std::string, const K7DataGroup*>& tiles,
                   const AtlasPlacementMap& placements, const AtlasImageMap& images,
                   const std::vector<std::string>& withPixels, const LabelClips& clips);
    // Indoor floors, drawn over the map. Queues the floor plan of layer
    // `layer` (indoor root child: layer index + 1) of an indoor tile.
    void drawDetail(const K7DataGroup* tile, short layer);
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
    bool drawDetailPoint(const std::map<std::string, const K7DataGroup*>& tiles, const AtlasPlacementMap& placements,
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

    // The map's label placement in the frame drawn last (since clearBuffer).
    struct LabelStatistics {
        // Placements of the map's labels run (labels read and placed).
        int placementsRun = 0;
        // Placements taken from the frame before, the labels and the view
        // being unchanged.
        int placementsReused = 0;
        // Labels read and tried on the collision area.
        size_t labelsTried = 0;
    };
    const LabelStatistics& labelStatistics() const { return m_labelStatistics; }

    // Icon used to find the texture of the map's icons.
    static constexpr unsigned kMapIconProbe = 157;

    const std::array<float, 4>& getBackgroundColor() const { return m_compositor.backgroundColor(); }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }
    MapObjectOrganizer& getOrganizer() { return *m_organizer; }

private:
    // Places the labels read so far, then draws their icons and texts.
    bool drawPlacedPoints(const AtlasImageMap& images, const std::vector<std::string>& withPixels);
    // Reads and places the map's labels of `tiles`, or takes the last
    // placement when its inputs are the same and the collision area is as
    // fresh as it was then.
    void placeMapLabels(const std::map<std::string, const K7DataGroup*>& tiles, const AtlasPlacementMap& placements,
                        const AtlasImageMap& images, const LabelClips& clips);
    void drawIcon();
    bool drawText(const AtlasImageMap& images, const std::vector<std::string>& withPixels);
    // Draws the texts of one tile's atlas images, making their textures.
    void drawTileText(const std::string& tileKey, const std::vector<AtlasImage>& tileImages);

    FrameDrawers m_drawers;
    TextureManager m_textureManager;
    std::shared_ptr<MapObjectOrganizer> m_organizer;
    LabelTextureCache m_labelTextures{m_textureManager};
    TileLayerCompositor m_compositor{m_drawers, *m_organizer};
    UserObjectPainter m_painter{m_compositor, m_drawers, *m_organizer, m_textureManager};
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    // The last placement of the map's labels made on a fresh collision
    // area, with what it was made from.
    std::optional<LabelPlacementInputs> m_lastLabelInputs;
    PlacedLabels m_lastPlacedLabels;
    LabelStatistics m_labelStatistics;
};

}  // namespace qiv

#endif

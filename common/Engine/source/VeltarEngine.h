#ifndef TOLKMAPS_ENGINE_VELTARENGINE_H
#define TOLKMAPS_ENGINE_VELTARENGINE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildingInfo.h"
#include "CoordTypes.h"
#include "DataAttribution.h"

namespace qiv {

class MapEngine;
class UserDataController;

/// The object through which a map view drives one map: it owns the camera
/// model, the tile supply, the label atlases and the renderer and runs one
/// frame per display refresh. A frame draws the visible tiles that memory or
/// the disk cache hold, covers each missing one with its nearest ancestor
/// (clipped to its square) and its outline, requests what is missing, and
/// answers 101 until everything was there. A tile the service has none of is
/// not missing: its deepest ancestor that has a tile stands in for it, clipped
/// to its square and without an outline, and it counts as there. A frame
/// holds references to every tile it reads until it ends, and takes a new
/// start-up snapshot (global data, designs, service settings) and background
/// map at its start.
///
/// Threads: construction, setWindowSize and drawMap run on the thread whose
/// GL context is current (the render thread). Camera operations may come from
/// any thread; they take the camera lock, which a frame holds only to copy the
/// camera. World units: x east, y north, 0 .. 2^32; screen: pixels, y down.
class VeltarEngine {
public:
    ///@{
    /// Frame results besides a non-zero service status: complete, and still
    /// lacking a tile or a label atlas (draw again).
    static constexpr int kFrameComplete = 0;
    static constexpr int kFrameIncomplete = 101;
    ///@}
    /// Threads fetching this map's tiles.
    static constexpr int kTileWorkers = 3;

    /// `engineId` names this map to the view's callbacks and caches. The GL
    /// context must be current (the renderer compiles its programs); nothing
    /// is downloaded.
    explicit VeltarEngine(const std::string& engineId);
    /// Drops this map's label atlases.
    ~VeltarEngine();
    VeltarEngine(const VeltarEngine&) = delete;
    VeltarEngine& operator=(const VeltarEngine&) = delete;

    /// The name given to the constructor.
    const std::string& getEngineId() const;

    /// The service status: the start-up status when it is not 0, else the
    /// login status; 0 means ready. Any thread.
    int CheckStatus();
    /// Takes over what start-up found (global data, settings, service id,
    /// division, versions) for this map's tile supply, prepares the renderer
    /// for the screen density and takes the design set `designName` (its
    /// background, icons and label atlas cache). Answers the status; 0 when
    /// the map may be drawn. Render thread.
    int initializeMap(const std::string& designName);

    /// Switches to another design set from the next frame on; nothing for the
    /// current one. Any thread.
    void setDesignFileName(const std::string& name);
    /// The design set names start-up found, in ascending order. Any thread.
    std::vector<std::string> getDesignFileNameList() const;
    /// Changes the screen density (dots per inch) the map is drawn for, as a
    /// window moves to another screen: line widths, icons and labels follow
    /// from the next frame on. Nothing when it is unchanged. Render thread.
    void setDensity(int dpi);
    /// Label fonts by language ("jpn", ...): font file paths. Any thread.
    void setFontPath(const std::map<std::string, std::string>& fonts);
    /// Drops the cached label textures and tile drawables and this map's label
    /// atlases of the current design. Render thread.
    void clearMemoryCache();
    /// Whether the tile at `point` on `level` holds map content in the
    /// service's area: 1 yes, 0 no, -1 unknown (the tile could not be
    /// fetched or read). Asks the service and waits for it, so it must not
    /// run on the render thread; any other thread, also while frames are
    /// drawn.
    int checkMapArea(const LatLng& point, double level);
    /// The design names of the map features within `tolerancePixels` of
    /// `point`, from the tile under it at the camera's whole level, each with
    /// whether the current design set styles that name at that level. Empty
    /// when the tile is not in memory.
    std::vector<std::pair<std::string, bool>> designCheck(const LatLng& point, double tolerancePixels);

    /// Surface size in pixels. Render thread. The camera takes it at its next move.
    void setWindowSize(int width, int height);

    /// Level reached when the view is scaled by `scale` (2 is one level in).
    float calcZoomLevel(double level, double scale);
    /// Moves the camera to `position`, then by (dx, dy) screen pixels, keeping
    /// the ground under `anchor` in place; answers the resulting camera.
    CameraPosition setPosition(const CameraPosition& position, float dx, float dy, Point anchor);
    /// As setPosition, then shifts the view so that the centre appears
    /// (padX, padY) pixels off; answers the camera of the first step.
    CameraPosition setPositionWithPadding(const CameraPosition& position, float dx, float dy,
                                          Point anchor, float padX, float padY);
    /// Fits the camera to `box` with `padding` pixels of margin.
    CameraPosition setPosition(const BoundingBox& box, int padding);
    /// Fits the camera so that `box` fits a width x height pixel rectangle.
    CameraPosition setPosition(const BoundingBox& box, int width, int height);
    ///@{
    /// The coordinate under a screen pixel, and the pixel showing a coordinate,
    /// for the current camera.
    LatLng screen2LatLng(const Point& point);
    Point LatLng2Screen(const LatLng& latLng);
    ///@}
    /// Limits of the camera target from the next move on; equal corners mean none.
    void setMovableArea(const LatLng& southWest, const LatLng& northEast);
    ///@{
    /// Camera height (world units) where whole `level` begins; 1 if accepted.
    int setZoomLevelBeginValue(int level, int value);
    int getZoomLevelBeginValue(int level);
    ///@}
    ///@{
    /// Camera height in world units to fractional level, and back.
    double zoom2Level(double height);
    double level2Zoom(double level);
    ///@}
    /// Metres per screen pixel at the camera target.
    double getPixelDistance();
    /// Ground corners of the view: far-left, near-left, near-right, far-right
    /// (before the bearing turns them).
    std::array<LatLng, 4> getVisibleRegion();
    /// Sorted keys of the tiles under the view at the camera's whole level.
    std::vector<std::string> getVisibleQuadKeys();
    /// The attribution texts to show with the current view: those of the data
    /// sources with data on the visible tiles' levels inside the visible
    /// region, each text once, in the order the service lists them. Empty
    /// before start-up or when the service gave no usable list. Any thread.
    std::vector<std::string> attribution();
    /// Every data source's attribution with its levels and bounds, as the last
    /// start-up found it. Any thread.
    std::vector<DataAttribution::Source> attributionSources() const;
    /// Camera travel between two views in tiles of the deeper level, with the
    /// level difference as a third axis. Pure; any thread.
    double calcDistance(const LatLng& a, const LatLng& b, double levelA, double levelB) const;

    /// The application's objects on this map and the my-location display.
    /// Any thread; the controller locks itself.
    UserDataController& getUserDataController();
    /// The ids of the application's objects within `tolerancePixels` of
    /// `point`, hidden ones too: ground overlays, polylines, polygons, labels,
    /// circles, each kind in id order. Any thread.
    std::vector<std::string> getUserObjectID(const LatLng& point, double tolerancePixels);
    /// Whether frames outline the hit area of every application object (a
    /// diagnostic). Any thread.
    void setUserObjectRegionVisible(bool visible);

    /// Indoor floors. At level kIndoorLevel, while indoor is on, a frame
    /// focuses the buildings with floors under the camera target, draws the
    /// selected floor's plan and labels over the map (a basement darkens the
    /// map under it) and reports the floor list through
    /// NativeBridge::updateFloorLevel whenever it or the selection changes.
    /// Floor values are tenths of a storey: 10 the ground floor, -10 the
    /// first basement.
    static constexpr int kIndoorLevel = 17;
    /// The floor value that stands for no floor chosen.
    static constexpr int kNoFloor = 99999;
    /// Switches the indoor floors on (the default) or off from the next
    /// frame. Any thread.
    void setIndoorEnabled(bool enabled);
    /// Chooses the floor value drawn from the next frame on; a frame that
    /// picks a floor itself never overrides a choice made meanwhile. Any
    /// thread.
    void selectLayer(int floor);
    /// The selected floor value; kNoFloor before any was chosen.
    /// Any thread.
    int getSelectedLayer() const;
    /// Copies (owned by the caller) of the buildings with floors under the
    /// camera target as the last frame read them, each with its current
    /// floor set to the selected one. Any thread.
    std::vector<BuildingInfo> getFocusedBuilding();
    /// Selects `floor` if the focused building `buildingId` has it; answers
    /// whether it did. Any thread.
    bool activateIndoorLevel(uint64_t buildingId, int floor);

    /// Draws one frame. Render thread, GL context current. Answers the
    /// service status when it is not 0 (after only clearing the screen), 0
    /// when every visible tile and label atlas was drawn and 101 while some
    /// are still missing, so that the view draws again at the next refresh.
    /// Tells the view once (NativeBridge::onOutOfArea) each time the camera
    /// is held at the border of its movable area.
    int drawMap();

    /// What the last frame drawn cost: its GL calls and how its map labels
    /// were placed. For tests and benchmarks.
    struct FrameStatistics {
        /// glDrawArrays and glDrawElements calls.
        uint64_t drawCalls = 0;
        /// Program binds (glUseProgram, unbinding included).
        uint64_t programBinds = 0;
        /// Texture binds on the drawing path, unbinding included.
        uint64_t textureBinds = 0;
        /// Blending, depth and stencil tests switched on or off.
        uint64_t capabilityToggles = 0;
        ///@{
        /// Placements of the map's labels run, and taken unchanged from the
        /// frame before (the view, the tiles and their labels the same).
        int labelPlacementsRun = 0;
        int labelPlacementsReused = 0;
        ///@}
        /// Map labels read and tried on the collision area; 0 when the
        /// placement was reused.
        uint64_t labelsPlaced = 0;
    };
    /// The statistics of the last drawMap. Any thread.
    FrameStatistics lastFrameStatistics() const;

private:
    /// The map's state and its frame.
    std::unique_ptr<MapEngine> m_engine;
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_ENGINE_VELTARENGINE_H
#define TOLKMAPS_ENGINE_VELTARENGINE_H

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoordTypes.h"
#include "CoordsManager.h"
#include "DataAttribution.h"
#include "BuildingInfo.h"
#include "DataSourceManager.h"
#include "DetailTileCache.h"
#include "DesignController.h"
#include "IndoorProc.h"
#include "Initializer.h"
#include "MemoryCache.h"
#include "Mutex.h"
#include "Settings.h"
#include "TextAtlasManager.h"

class K7DataCtg;
class K7DataGroup;
class K7DataLn4;
class K7DataQak;

namespace qiv {

class MapDrawController;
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
    const std::string& getEngineId() const { return m_engineId; }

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
    /// service's area. Asks the service and waits for it, so it must not run
    /// on the render thread; any other thread, also while frames are drawn.
    bool checkMapArea(const LatLng& point, double level);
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
    UserDataController& getUserDataController() { return *m_userData; }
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
    /// Switches the indoor floors on (the default) or off from the next
    /// frame. Any thread.
    void setIndoorEnabled(bool enabled);
    /// Chooses the floor value drawn from the next frame on; a frame that
    /// picks a floor itself never overrides a choice made meanwhile. Any
    /// thread.
    void selectLayer(int floor);
    /// The selected floor value; IndoorProc::kNoFloor before any was chosen.
    /// Any thread.
    int getSelectedLayer() const { return m_selectedFloor; }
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

private:
    /// Label atlas pixels a frame restores and uploads at most, beyond the
    /// first tile's: about 4 ms of work on a software renderer, so that a
    /// pan bringing in many tiles does not stall one frame with them all.
    static constexpr size_t kLabelPixelBytesPerFrame = 4u << 20;
    /// What a frame needs from the camera, copied under the camera lock.
    struct CameraSnapshot {
        std::vector<std::string> quadKeys;
        GLCoord camera;
        std::array<GLCoord, 4> region;
        Vector3d pixelSize;
        CameraPosition position;
        bool outOfArea = false;
        /// The visible region is the ground under the whole view.
        bool groundFillsView = false;
        std::string designName;
        /// The design set changed since the last frame.
        bool designChanged = false;
    };
    /// The visible tiles a frame found in the caches, by key and in key
    /// order, the keys the service has no tile for and the keys it did not
    /// find; the references keep the tiles alive until the frame ends.
    struct TileLookup {
        std::map<std::string, TileRef> tiles;
        std::vector<std::string> found;
        std::vector<std::string> absent;
        std::vector<std::string> missing;
    };
    /// The ancestors standing in for absent keys, each with the keys it
    /// covers, and the ancestors still unknown (neither found nor known to be
    /// absent) that a deeper stand-in may come from: they are requested, and
    /// until they are answered the stand-ins are not final.
    struct StandIns {
        std::map<std::string, std::pair<K7DataGroup*, std::vector<std::string>>> byAncestor;
        std::vector<std::string> unknown;
    };

    /// What the indoor step of a frame drew: the detail tiles, the layer
    /// index of the selected floor in each tile that has it, and that floor.
    struct IndoorFrame {
        std::map<std::string, TileRef> tiles;
        std::map<std::string, int> layers;
        int floor = IndoorProc::kNoFloor;
    };

    CameraSnapshot takeCameraSnapshot();
    /// Reads the view's indoor tiles, picks the floor and draws its plans over
    /// the map; false while a detail tile is still being read.
    bool drawIndoor(const CameraSnapshot& snapshot, IndoorFrame* frame) TM_REQUIRES(m_frameMutex);
    /// The floor to draw for the focused buildings: the selected one, else the
    /// first building's default floor, moved to the nearer end of their range
    /// when they do not have it. Stored as the selection unless a choice was
    /// made meanwhile.
    int chooseFloor(const std::vector<BuildingInfo>& focused);
    /// Reads the buildings and floors of `tiles` unless they are the tiles
    /// read last.
    void readIndoorTiles(const std::map<std::string, TileRef>& tiles) TM_REQUIRES(m_indoorMutex);
    /// Draws the plans of `floor` of every tile that has it.
    void drawFloorPlans(int floor, IndoorFrame* frame) TM_REQUIRES(m_frameMutex);
    /// Reports the floor list when it or the selected floor changed.
    void reportFloors(const std::vector<BuildingInfo>& focused, int floor) TM_REQUIRES(m_frameMutex);
    /// Places and draws the labels of the frame's floor, keeping the map's
    /// labels off the drawn buildings; false when an atlas is still missing.
    bool drawIndoorText(const std::string& designName, const IndoorFrame& frame) TM_REQUIRES(m_frameMutex);
    /// Builds the record tree that stands in for a missing tile.
    void buildPlaceholderTile() TM_REQUIRES(m_frameMutex);
    /// Clears the screen and the label area; all a frame does without service.
    void clearFrame() TM_REQUIRES(m_frameMutex);
    /// Hands the frame's camera to the renderer.
    void setFrameCamera(const CameraSnapshot& snapshot) TM_REQUIRES(m_frameMutex);
    /// A new design set: icons, background, dropped label textures and tiles.
    void applyDesign(const std::string& designName) TM_REQUIRES(m_frameMutex);
    /// Takes a start-up snapshot newer than the one in use: the service
    /// settings for the tile supply, the global data and designs. False when
    /// there is none.
    bool adoptStartup() TM_REQUIRES(m_frameMutex);
    /// Grows the memory cache to twice a view's keys when it holds fewer, so
    /// that the view's tiles and ancestors do not evict each other, and logs
    /// that (once per stay while it cannot grow enough).
    void checkCacheFits(size_t keys) TM_REQUIRES(m_frameMutex);
    /// Looks every visible key up in memory, else in the disk cache; never
    /// the network. Records stay owned by the memory cache.
    TileLookup lookUpTiles(const std::vector<std::string>& keys);
    /// Requests the missing tiles and the unknown stand-in ancestors, or, when
    /// there are none, the ancestors two and four levels up that memory lacks
    /// (so that zooming out finds them). Answers whether nothing was missing.
    bool requestTiles(const std::vector<std::string>& visible, const TileLookup& lookup,
                      const StandIns& standIns);
    /// Finds the stand-in of every absent key; the ancestors read are kept
    /// in `held` until the frame ends.
    StandIns findStandIns(const std::vector<std::string>& absent, std::vector<TileRef>* held)
        TM_REQUIRES(m_frameMutex);
    void findStandIn(const std::string& key, StandIns* standIns, std::vector<TileRef>* held)
        TM_REQUIRES(m_frameMutex);
    /// The tile of `key` in the background map or the caches, or null.
    K7DataGroup* availableTile(const std::string& key, std::vector<TileRef>* held)
        TM_REQUIRES(m_frameMutex);
    /// Draws every stand-in clipped to the keys it covers; false while one
    /// could not be drawn completely.
    bool drawStandIns(const StandIns& standIns)
        TM_REQUIRES(m_frameMutex);
    /// Ancestors two and four levels up of `keys` that memory lacks, each once.
    std::vector<std::string> ancestorsToPrefetch(const std::vector<std::string>& keys);
    /// Draws each missing tile as its nearest available ancestor, clipped to
    /// the tile's square, or as its outline when there is none. The ancestors
    /// read are kept in `held` until the frame ends.
    void drawQuadLine(const std::vector<std::string>& missing, std::vector<TileRef>* held)
        TM_REQUIRES(m_frameMutex);
    /// Prepares the drawables of the nearest ancestor of `key` (the key
    /// itself included) found in the background map or in memory.
    void entryAncestor(const std::string& key, std::vector<TileRef>* held)
        TM_REQUIRES(m_frameMutex);
    /// Takes the background map published last, indexing its tiles.
    void adoptBackground() TM_REQUIRES(m_frameMutex);
    /// The tile of `key` in the background map held, or null.
    K7DataGroup* backgroundTile(const std::string& key) TM_REQUIRES(m_frameMutex);
    /// Places and draws the labels of the found tiles, and those of each
    /// stand-in over the keys it covers; false when an atlas is still missing
    /// (it is requested) or an atlas image could not be drawn.
    bool drawText(const std::string& designName, const TileLookup& lookup, const StandIns& standIns)
        TM_REQUIRES(m_frameMutex);
    /// Of the tiles whose label textures are not made yet (`images`: their
    /// atlases' sizes), the first ones whose atlases' pixels together stay
    /// within kLabelPixelBytesPerFrame, and always the first: the others'
    /// labels wait for the next frames.
    std::vector<std::string> labelPixelsForFrame(const AtlasImageMap& images) const
        TM_REQUIRES(m_frameMutex);
    /// Draws the application's objects over the map, opaque ones first and
    /// transparent ones by ascending z-index, then the accuracy circle.
    void drawUserObjects() TM_REQUIRES(m_frameMutex);
    /// Places the application's labels and the my-location icon on a fresh
    /// collision area over the map labels, and draws them.
    void drawUserLabels() TM_REQUIRES(m_frameMutex);
    /// Tells the view once per stay at the movable area's border.
    void reportOutOfArea(bool outOfArea) TM_REQUIRES(m_frameMutex);

    const std::string m_engineId;
    /// Guards the camera model. Only start-up holds it together with the frame
    /// lock, and takes it first.
    Mutex m_cameraMutex;
    /// Held for the drawing part of a frame.
    Mutex m_frameMutex;
    /// Name of the current design set; empty until set.
    std::string m_designName TM_GUARDED_BY(m_cameraMutex);
    /// Set by setDesignFileName, taken by the next frame.
    bool m_designChanged TM_GUARDED_BY(m_cameraMutex) = false;
    /// Screen density from the start-up settings; 0 until known.
    double m_dpi TM_GUARDED_BY(m_cameraMutex) = 0.0;
    /// The view was told that the camera is held at the area's border.
    bool m_outOfAreaReported TM_GUARDED_BY(m_frameMutex) = false;
    /// Stands in for a missing tile: its key and outline are rewritten per use.
    std::unique_ptr<K7DataCtg> m_placeholderTile TM_GUARDED_BY(m_frameMutex);
    K7DataQak* m_placeholderKey TM_GUARDED_BY(m_frameMutex) = nullptr;
    K7DataLn4* m_placeholderOutline TM_GUARDED_BY(m_frameMutex) = nullptr;
    /// The background map's tiles by quad key, for the map held here.
    std::map<std::string, K7DataGroup*> m_backgroundTiles TM_GUARDED_BY(m_frameMutex);
    TileRef m_background TM_GUARDED_BY(m_frameMutex);
    /// The start-up snapshot in use; frames pin its designs.
    std::shared_ptr<const Initializer::Startup> m_startup TM_GUARDED_BY(m_frameMutex);
    /// A view listed more keys than the memory cache holds for it.
    bool m_cacheTooSmallReported TM_GUARDED_BY(m_frameMutex) = false;
    Settings m_setting TM_GUARDED_BY(m_frameMutex);
    /// The renderer; behind a pointer so that this header reaches no GL.
    std::unique_ptr<MapDrawController> m_drawController TM_GUARDED_BY(m_frameMutex);
    CoordsManager m_coordsManager TM_GUARDED_BY(m_cameraMutex);
    DataSourceManager m_dataSourceManager{kTileWorkers};
    TextAtlasManager m_textAtlasManager TM_GUARDED_BY(m_frameMutex);
    std::unique_ptr<UserDataController> m_userData;
    std::atomic<bool> m_indoorEnabled{true};
    /// The one selected floor value, written by the view and by frames.
    std::atomic<int> m_selectedFloor{IndoorProc::kNoFloor};
    /// Guards the indoor tiles read by the last frame. Taken alone, never
    /// together with the camera lock.
    Mutex m_indoorMutex;
    IndoorProc m_indoorProc TM_GUARDED_BY(m_indoorMutex);
    /// The detail tiles m_indoorProc was read from, held so that a tile
    /// compared with them is never a new one at a freed one's address.
    std::map<std::string, TileRef> m_indoorTiles TM_GUARDED_BY(m_indoorMutex);
    /// The camera target (world units) of the last frame, where buildings are focused.
    PointLF m_indoorTarget TM_GUARDED_BY(m_indoorMutex);
    /// The floor list and floor last reported to the view.
    std::map<int, int> m_reportedFloors TM_GUARDED_BY(m_frameMutex);
    int m_reportedFloor TM_GUARDED_BY(m_frameMutex) = IndoorProc::kNoFloor;
    DetailTileCache m_detailTiles;
    std::atomic<bool> m_userRegionVisible{false};
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_ENGINE_MAPENGINE_H
#define TOLKMAPS_ENGINE_MAPENGINE_H

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildingInfo.h"
#include "CoordTypes.h"
#include "CoordsManager.h"
#include "DataAttribution.h"
#include "DataSourceManager.h"
#include "IndoorFloors.h"
#include "IndoorStep.h"
#include "Initializer.h"
#include "MemoryCache.h"
#include "Mutex.h"
#include "Settings.h"
#include "StandInTiles.h"
#include "TextAtlasManager.h"
#include "VeltarEngine.h"

namespace qiv {

class MapDrawController;
class UserDataController;
class UserObjectStore;

// One map behind the facade VeltarEngine: the camera model, the tile
// supply, the label atlases, the renderer, the application's objects and
// the indoor floors, and the frame that draws them. Each public operation is
// the facade's operation of the same name, with its contract and threads.
//
// Locks: the camera lock guards the camera model and the design choice; the
// frame lock is held for the drawing part of a frame and guards the
// renderer and every step's state. Only start-up holds both, and takes the
// camera lock first.
class MapEngine {
public:
    explicit MapEngine(const std::string& engineId);
    ~MapEngine();
    MapEngine(const MapEngine&) = delete;
    MapEngine& operator=(const MapEngine&) = delete;

    const std::string& getEngineId() const { return m_engineId; }
    int CheckStatus();
    int initializeMap(const std::string& designName);
    void setDesignFileName(const std::string& name);
    std::vector<std::string> getDesignFileNameList() const;
    void setDensity(int dpi);
    void setFontPath(const std::map<std::string, std::string>& fonts);
    void clearMemoryCache();
    int checkMapArea(const LatLng& point, double level);
    std::vector<std::pair<std::string, bool>> designCheck(const LatLng& point, double tolerancePixels);

    void setWindowSize(int width, int height);
    float calcZoomLevel(double level, double scale);
    CameraPosition setPosition(const CameraPosition& position, float dx, float dy, Point anchor);
    CameraPosition setPositionWithPadding(const CameraPosition& position, float dx, float dy, Point anchor,
                                          float padX, float padY);
    CameraPosition setPosition(const BoundingBox& box, int padding);
    CameraPosition setPosition(const BoundingBox& box, int width, int height);
    LatLng screen2LatLng(const Point& point);
    Point LatLng2Screen(const LatLng& latLng);
    void setMovableArea(const LatLng& southWest, const LatLng& northEast);
    int setZoomLevelBeginValue(int level, int value);
    int getZoomLevelBeginValue(int level);
    double zoom2Level(double height);
    double level2Zoom(double level);
    double getPixelDistance();
    std::array<LatLng, 4> getVisibleRegion();
    std::vector<std::string> getVisibleQuadKeys();
    std::vector<std::string> attribution();
    std::vector<DataAttribution::Source> attributionSources() const;
    double calcDistance(const LatLng& a, const LatLng& b, double levelA, double levelB) const;

    UserDataController& getUserDataController();
    std::vector<std::string> getUserObjectID(const LatLng& point, double tolerancePixels);
    void setUserObjectRegionVisible(bool visible);

    IndoorFloors& indoorFloors() { return m_indoorFloors; }

    int drawMap();
    /// The GL calls and label placement of the last drawMap. Any thread.
    VeltarEngine::FrameStatistics lastFrameStatistics() const;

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
    using StandIns = StandInTiles::StandIns;

    /// drawMap's frame, without its statistics.
    int drawFrame();
    CameraSnapshot takeCameraSnapshot();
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
    /// Ancestors two and four levels up of `keys` that memory lacks, each once.
    std::vector<std::string> ancestorsToPrefetch(const std::vector<std::string>& keys);
    /// Draws the found tiles; false while one could not be drawn completely.
    bool drawTiles(const TileLookup& lookup) TM_REQUIRES(m_frameMutex);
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
    /// Guards the camera model. Second in the lock order (docs/ARCHITECTURE.md):
    /// only initializeMap holds it together with the frame lock, and takes it
    /// first; a frame holds it only to copy the camera.
    Mutex m_cameraMutex;
    /// Held for the drawing part of a frame. Third in the lock order: taken
    /// after the camera lock, before every lock of the layers below.
    mutable Mutex m_frameMutex;
    /// Name of the current design set; empty until set.
    std::string m_designName TM_GUARDED_BY(m_cameraMutex);
    /// Set by setDesignFileName, taken by the next frame.
    bool m_designChanged TM_GUARDED_BY(m_cameraMutex) = false;
    /// Screen density from the start-up settings; 0 until known.
    double m_dpi TM_GUARDED_BY(m_cameraMutex) = 0.0;
    /// The view was told that the camera is held at the area's border.
    bool m_outOfAreaReported TM_GUARDED_BY(m_frameMutex) = false;
    /// The start-up snapshot in use; frames pin its designs.
    std::shared_ptr<const Initializer::Startup> m_startup TM_GUARDED_BY(m_frameMutex);
    /// A view listed more keys than the memory cache holds for it.
    bool m_cacheTooSmallReported TM_GUARDED_BY(m_frameMutex) = false;
    Settings m_setting TM_GUARDED_BY(m_frameMutex);
    /// The renderer; the steps below draw with it.
    std::unique_ptr<MapDrawController> m_drawController TM_GUARDED_BY(m_frameMutex);
    CoordsManager m_coordsManager TM_GUARDED_BY(m_cameraMutex);
    DataSourceManager m_dataSourceManager{VeltarEngine::kTileWorkers};
    TextAtlasManager m_textAtlasManager TM_GUARDED_BY(m_frameMutex);
    std::unique_ptr<UserObjectStore> m_userData;
    /// The frame's tiles standing in for absent and missing ones.
    StandInTiles m_standIns TM_GUARDED_BY(m_frameMutex);
    IndoorFloors m_indoorFloors;
    /// After the tile supply: its detail tile reader stops first.
    IndoorStep m_indoorStep TM_GUARDED_BY(m_frameMutex);
    std::atomic<bool> m_userRegionVisible{false};
    /// The tiles whose labels the last frame placed, kept until the next
    /// frame so that a tile at the same address is the same tile when the
    /// renderer compares the label placement's inputs.
    std::vector<TileRef> m_labelTiles TM_GUARDED_BY(m_frameMutex);
    VeltarEngine::FrameStatistics m_frameStatistics TM_GUARDED_BY(m_frameMutex);
};

}  // namespace qiv

#endif

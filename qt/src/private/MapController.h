#ifndef TOLKMAPS_QT_MAPCONTROLLER_H
#define TOLKMAPS_QT_MAPCONTROLLER_H

#include <QGeoCoordinate>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnimateTask.h"
#include "CameraFlight.h"
#include "CameraUpdateApplier.h"
#include "CoordTypes.h"
#include "DesktopGestures.h"
#include "QIVCameraPosition.h"
#include "QIVCameraUpdate.h"
#include "QIVCoordinateBounds.h"
#include "TolkMapsQtInternalExport.h"

namespace qiv {
class VeltarEngine;
}
class MapGestureHandler;
class MapSurface;
class OverlayBridge;

// The map's logic that does not depend on the toolkit showing it, shared
// by the widget (QIVMapView) and the Qt Quick item: the camera and its
// updates, zoom limits, padding, the movable region and the design set,
// timed flights, the gestures and what they do, and the bookkeeping of the
// frames shown (retry of incomplete frames, the idle report). The front end
// owns the engine and its GL life and hands it in with attachEngine.
// GUI thread unless a member says otherwise; signals emitted on the render
// thread (attach, detach) reach GUI-thread receivers queued.
class TOLKMAPS_QT_INTERNAL_EXPORT MapController : public QObject {
    Q_OBJECT

public:
    MapController(MapSurface* surface, const QIVCameraPosition& camera, QObject* parent = nullptr);
    ~MapController() override;

    // Starts the kit (QIVServices); kitStarted or failed follows.
    void startKit();
    bool isKitReady() const { return m_kitReady; }
    // This map's engine id, kept for engines made anew.
    const std::string& engineId() const { return m_engineId; }
    // Takes an engine made by EngineSetup (not owned): design sets, movable
    // area, surface, the camera and updates given so far. On the render
    // thread, GL context current, with the GUI thread waiting or being it.
    void attachEngine(qiv::VeltarEngine* engine, const QStringList& mapTypes, const QString& mapType);
    // Tells that the attached engine is ready: the design sets offered,
    // readiness and the camera it shows. After attachEngine and whatever the
    // front end adds to the engine first (its overlays).
    void announceReady();
    // The engine is going; no engine call follows. Same threads as attach.
    void detachEngine();
    bool isReady() const { return m_engine != nullptr; }
    // Null until the map is ready.
    qiv::VeltarEngine* engine() const { return m_engine; }

    // Hands the surface's size and density to the engine and re-places the
    // camera when either changed. Render thread, as attachEngine.
    void followSurface();
    // A frame is being drawn: requests so far are served by it. Render
    // thread, as attachEngine.
    void frameStarted() { m_frameRequested = false; }
    // A drawn frame reached the screen with the engine's `result`.
    void frameShown(int result);

    // The camera API.
    const QIVCameraPosition& camera() const { return m_camera; }
    void moveCamera(const QIVCameraUpdate& update, bool gesture);
    void animateTo(const QIVCameraPosition& target, double seconds);
    QIVCameraUpdate animateWithUpdate(const QIVCameraUpdate& update, double seconds);
    void cancelAnimation();
    bool isAnimating() const { return m_task != nullptr; }
    // Moves the camera for the device's position, without ending a follow:
    // at once, or in a flight of `seconds` when that is above 0.
    void followCamera(const QIVCameraPosition& camera, double seconds = 0.0);
    float minZoom() const { return m_minZoom; }
    float maxZoom() const { return m_maxZoom; }
    void setZoomLimits(float minZoom, float maxZoom);
    const QMarginsF& padding() const { return m_padding; }
    void setPadding(const QMarginsF& padding);
    const QIVCoordinateBounds& movableRegion() const { return m_movableRegion; }
    void setMovableRegion(const QIVCoordinateBounds& region);
    const QString& mapType() const { return m_mapType; }
    const QStringList& mapTypes() const { return m_mapTypes; }
    void setMapType(const QString& mapType);
    // Points of the surface and coordinates, through the engine's camera.
    QPointF pointForCoordinate(const QGeoCoordinate& coordinate) const;
    QGeoCoordinate coordinateForPoints(const QPointF& point) const;
    QStringList attribution() const;
    // Whether the kit has map data at `coordinate` and `zoom`: 2 there,
    // 1 not there, 0 unknown. Asked of the kit, not of an engine.
    static int checkMapArea(const QGeoCoordinate& coordinate, float zoom);
    // Metres on the ground per point at the camera target; 0 before ready.
    double metresPerPoint() const;
    QString errorString() const { return m_error; }
    void fail(const QString& reason);

    // Gestures move the engine camera as the user's fingers do: `camera`
    // dragged by `drag` pixels, keeping the ground under `anchor` (pixels).
    const qiv::CameraPosition& engineCamera() const { return m_mapCamera; }
    void moveByGesture(const qiv::CameraPosition& camera, const QPointF& drag, const QPointF& anchor);
    float limitZoom(double zoom) const;
    // The level the map reaches scaled by `scale` from `zoom`.
    double scaledZoom(double zoom, double scale) const;
    MapGestureHandler* gestures() const { return m_gestures; }
    DesktopGestures& desktopGestures() { return m_desktopGestures; }
    // Stops a fling or a stepped zoom the user started.
    void stopGestureMotion();
    // The surface's centre in points and its pixels per point.
    QPointF centrePoint() const;
    double pixelRatio() const;

    // Draw again at the next display refresh.
    void requestFrame();

    // The application's overlays on this map.
    OverlayBridge& overlays() const { return *m_overlays; }

signals:
    void kitStarted();
    void cameraChanged(const QIVCameraPosition& camera);
    void zoomLimitsChanged(float minZoom, float maxZoom);
    void paddingChanged(const QMarginsF& padding);
    void mapTypeChanged(const QString& mapType);
    void mapTypeListChanged(const QStringList& mapTypes);
    void movableRegionChanged(const QIVCoordinateBounds& region);
    void readyChanged(bool ready);
    void animatingChanged(bool animating);
    void failed(const QString& reason);
    void willMove(bool gesture);
    void didChangeCameraPosition(const QIVCameraPosition& camera);
    void frameComplete();
    void idleAtCameraPosition(const QIVCameraPosition& camera);
    // The user moved the map (a gesture, an update or a flight they asked for).
    void userMoved();
    // The surface's pixels per point changed (a new engine, or the view on
    // another screen): images sized in pixels are made again.
    void densityChanged();

private:
    CameraUpdateApplier applier() const;
    void applyMovableArea();
    // Applies an update without cancelling anything; reports the camera.
    void moveCameraCore(const QIVCameraUpdate& update, bool notify, bool gesture);
    // Publishes the engine camera: the property always, didChangeCameraPosition when `notify`.
    void reportCamera(bool notify);
    void reportIfMovedSinceReport();
    void storeCamera(const QIVCameraPosition& camera);
    QIVCameraPosition publicCamera() const;
    double bestZoom(const QIVCameraPosition& start, const QIVCameraPosition& end) const;
    // Flies from the public camera to `target`; nothing else is stopped.
    void startFlight(const QIVCameraPosition& target, double seconds);
    void animationStep(double rate);
    void animationEnded(bool cancelled);
    // Turns a frame's service status into failed().
    void reportStatus(int result);

    MapSurface* m_surface;
    qiv::VeltarEngine* m_engine = nullptr;
    const std::string m_engineId;
    QIVCameraPosition m_camera;
    float m_minZoom;
    float m_maxZoom;
    QMarginsF m_padding;
    QIVCoordinateBounds m_movableRegion;
    QString m_mapType;
    QStringList m_mapTypes;
    QString m_error;
    bool m_kitReady = false;
    // The logical camera placed in the engine, and the one last reported.
    qiv::CameraPosition m_mapCamera;
    qiv::CameraPosition m_reportedCamera;
    // Updates given before the engine existed, applied when it does.
    std::vector<QIVCameraUpdate> m_pendingUpdates;
    QPointer<AnimateTask> m_task;
    std::optional<CameraFlight> m_flight;
    MapGestureHandler* m_gestures;
    DesktopGestures m_desktopGestures;
    int m_dpi = 0;
    QSize m_surfacePixels;
    bool m_frameRequested = false;
    bool m_idleSent = false;
    // Draws again after an incomplete frame, one display refresh later.
    QTimer m_retryTimer;
    // Last: its overlays leave the map while the rest is still there.
    std::unique_ptr<OverlayBridge> m_overlays;
};

#endif

#ifndef TOLKMAPS_QT_QIVMAPVIEWPRIVATE_H
#define TOLKMAPS_QT_QIVMAPVIEWPRIVATE_H

#include <QList>
#include <QMarginsF>
#include <QObject>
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

namespace qiv {
class VeltarEngine;
}
class MapControls;
class MapGestureHandler;
class MyLocationController;
class QIVUISettings;
class OverlayBridge;
class QIVMapView;
class QIVMapViewDelegate;

// The state and workings behind QIVMapView: the engine and its GL life, the
// frame loop, the camera and its animation. GUI thread; every engine call
// that touches GL runs with the view's context current.
class QIVMapViewPrivate : public QObject {
    Q_OBJECT

public:
    QIVMapViewPrivate(QIVMapView* view, const QIVCameraPosition& camera);
    ~QIVMapViewPrivate() override;

    // Lifecycle: the kit's start-up, the GL context coming and going.
    void startKit();
    void glInitialized();
    void releaseGL();
    void shutdown();

    // One frame (from paintGL), and what follows once it is on screen.
    void paint();
    void frameSwapped();

    void moveCamera(const QIVCameraUpdate& update, bool gesture);
    void animateTo(const QIVCameraPosition& target, double seconds);
    QIVCameraUpdate animateWithUpdate(const QIVCameraUpdate& update, double seconds);
    void cancelAnimation();
    // Stops a fling or a stepped zoom the user started.
    void stopGestureMotion();
    void setZoomLimits(float minZoom, float maxZoom);
    void setPadding(const QMarginsF& padding);
    void setMovableRegion(const QIVCoordinateBounds& region);
    void setMapType(const QString& mapType);
    QPointF pointForCoordinate(const QGeoCoordinate& coordinate) const;
    QGeoCoordinate coordinateForPoints(const QPointF& point) const;
    static int checkMapArea(const QGeoCoordinate& coordinate, float zoom);
    QStringList attribution() const;

    // Gestures move the engine camera as the user's fingers do: `camera`
    // dragged by `drag` pixels, keeping the ground under `anchor` (pixels).
    const qiv::CameraPosition& engineCamera() const { return m_mapCamera; }
    void moveByGesture(const qiv::CameraPosition& camera, const QPointF& drag,
                       const QPointF& anchor);
    float limitZoom(double zoom) const;
    // The level the map reaches scaled by `scale` from `zoom`.
    double scaledZoom(double zoom, double scale) const;
    MapGestureHandler* gestures() const { return m_gestures; }
    DesktopGestures& desktopGestures() { return m_desktopGestures; }

    // The controls, their settings and the device's position.
    QIVUISettings* settings() const { return m_settings; }
    MapControls* controls() const { return m_controls; }
    MyLocationController* location() const { return m_location; }
    // Moves the camera for the device's position, without ending a follow:
    // at once, or in a flight of `seconds` when that is above 0.
    void followCamera(const QIVCameraPosition& camera, double seconds = 0.0);
    // The map turns north (the compass's tap); heading-up ends.
    void northReset();
    // Metres on the ground per view point at the camera target; 0 before
    // the map is ready.
    double metresPerPoint() const;

    QIVCameraPosition m_camera;
    float m_minZoom;
    float m_maxZoom;
    QMarginsF m_padding;
    QIVCoordinateBounds m_movableRegion;
    QString m_mapType;
    QStringList m_mapTypes;
    QString m_error;
    QIVMapViewDelegate* m_delegate = nullptr;
    QPointer<AnimateTask> m_task;

    bool isReady() const { return m_engine != nullptr; }
    // Null until the map is ready.
    qiv::VeltarEngine* engine() const { return m_engine.get(); }
    void setOverlayRegionsVisible(bool visible);
    // Empties the engine's memory caches, with the GL context current.
    void releaseMemory();
    // Indoor floors: the focused buildings' floor values (ascending, empty
    // when none is focused) and the selected floor, as the engine last
    // reported them; choosing a floor redraws the map with it.
    const QList<int>& floors() const { return m_floors; }
    int selectedFloor() const { return m_selectedFloor; }
    void selectFloor(int floor);
    // The overlays and markers the view shows.
    std::unique_ptr<OverlayBridge> m_overlays;

private:
    void connectSettings();
    // The controls and the position follow the frame just shown.
    void followFrame();
    void createEngine();
    void destroyEngine();
    void chooseMapType();
    void applyMovableArea();
    void fail(const QString& reason);
    // Follows the widget's size and device pixel ratio; re-places the
    // camera when either changed.
    void followSurface();
    // The view as the camera math needs it now.
    CameraUpdateApplier applier() const;
    // Applies an update without cancelling anything; reports the camera.
    void moveCameraCore(const QIVCameraUpdate& update, bool notify, bool gesture);
    // Publishes the engine camera: the property always, the delegate's
    // didChangeCameraPosition when `notify`.
    void reportCamera(bool notify);
    void reportIfMovedSinceReport();
    void storeCamera(const QIVCameraPosition& camera);
    QIVCameraPosition publicCamera() const;
    double bestZoom(const QIVCameraPosition& start, const QIVCameraPosition& end) const;
    // Flies from the public camera to `target`; nothing else is stopped.
    void startFlight(const QIVCameraPosition& target, double seconds);
    void animationStep(double rate);
    void animationEnded(bool cancelled);
    void requestFrame();
    void reportOutOfArea();
    void reportFloors(const std::vector<int>& floors, int selectedFloor);
    // Turns a frame's service status into failed().
    void reportStatus(int result);

    QIVMapView* q;
    std::unique_ptr<qiv::VeltarEngine> m_engine;
    MapGestureHandler* m_gestures;
    DesktopGestures m_desktopGestures;
    QIVUISettings* m_settings;
    MapControls* m_controls;
    MyLocationController* m_location;
    // One id per view; the engine made anew after a context loss keeps it.
    const std::string m_engineId;
    // The logical camera placed in the engine, and the one last reported
    // to the delegate.
    qiv::CameraPosition m_mapCamera;
    qiv::CameraPosition m_reportedCamera;
    // Updates given before the engine existed, applied when it does.
    std::vector<QIVCameraUpdate> m_pendingUpdates;
    std::optional<CameraFlight> m_flight;
    bool m_glReady = false;
    bool m_kitReady = false;
    int m_dpi = 0;
    QSize m_surfacePixels;
    int m_lastResult = 0;
    double m_lastFrameMilliseconds = 0.0;
    bool m_frameRequested = false;
    // A frame was drawn since the last swap.
    bool m_framePainted = false;
    bool m_idleSent = false;
    // Draws again after an incomplete frame, one display refresh later.
    QTimer m_retryTimer;
    bool m_overlayRegionsVisible = false;
    QList<int> m_floors;
    int m_selectedFloor = 0;
};

#endif

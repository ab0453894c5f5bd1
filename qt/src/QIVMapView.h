#ifndef TOLKMAPS_QT_QIVMAPVIEW_H
#define TOLKMAPS_QT_QIVMAPVIEW_H

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QOpenGLWidget>
#include <QPointF>
#include <QStringList>
#include <memory>

#include "QIVCameraPosition.h"
#include "QIVCameraUpdate.h"
#include "QIVCoordinateBounds.h"
#include "QIVProjection.h"
#include "TolkMapsQtExport.h"

class OverlayBridge;
class QIVMapViewDelegate;
class QIVMapViewPrivate;
class QIVMarker;
class QIVOverlay;
class QIVUISettings;
class QTouchEvent;

/// A map in a widget. It starts the kit through QIVServices when it is not
/// started yet (credentials first: QIVServices::provideConsumerKey), then
/// draws the map with OpenGL ES 2.0: one frame per paint, another paint
/// while tiles or labels are still arriving or a camera animation runs, and
/// nothing while the map is idle.
///
/// Camera units: degrees, zoom levels; view positions in points (device-
/// independent pixels), y down. Every member runs on the GUI thread except
/// checkMapArea. Callbacks arrive as signals, queued on the GUI thread and
/// never from inside a frame, so a slot may call the view again.
class TOLKMAPS_QT_EXPORT QIVMapView : public QOpenGLWidget {
    Q_OBJECT
    Q_PROPERTY(QIVCameraPosition camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(float minZoom READ minZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(float maxZoom READ maxZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(QMarginsF padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(QString mapType READ mapType WRITE setMapType NOTIFY mapTypeChanged)
    Q_PROPERTY(QStringList mapTypeList READ mapTypeList NOTIFY mapTypeListChanged)
    Q_PROPERTY(QIVCoordinateBounds movableRegion READ movableRegion WRITE setMovableRegion
                   NOTIFY movableRegionChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)
    Q_PROPERTY(bool myLocationEnabled READ isMyLocationEnabled WRITE setMyLocationEnabled
                   NOTIFY myLocationEnabledChanged)
    Q_PROPERTY(QGeoPositionInfo myLocation READ myLocation NOTIFY myLocationChanged)
    Q_PROPERTY(bool headingUp READ headingUp WRITE setHeadingUp NOTIFY headingUpChanged)

public:
    ///@{
    /// The zoom limits a view starts with.
    static constexpr float kDefaultMinZoom = 1.0f;
    static constexpr float kDefaultMaxZoom = 21.0f;
    ///@}
    /// The design set a view asks for when the kit offers none.
    static constexpr const char* kDefaultMapType = "orbenet";

    /// A view with the default camera. Making a view starts the kit
    /// (QIVServices::start); the map draws once the view is shown and the
    /// kit is ready. GUI thread, as every member.
    explicit QIVMapView(QWidget* parent = nullptr);
    /// A view that starts at `camera`.
    explicit QIVMapView(const QIVCameraPosition& camera, QWidget* parent = nullptr);
    ~QIVMapView() override;

    ///@{
    /// The camera the map shows (bearing 0 .. 360). Setting it moves the map
    /// there at once, as moveCamera(QIVCameraUpdate::setCamera(camera)).
    QIVCameraPosition camera() const;
    void setCamera(const QIVCameraPosition& camera);
    ///@}
    /// Stops any animation and applies the update at once.
    void moveCamera(const QIVCameraUpdate& update);

    /// Animations (durations in seconds; 0 moves at once). A new animation,
    /// moveCamera, a touch or a click on the map cancels the running one.
    void animateToCameraPosition(const QIVCameraPosition& camera, double seconds);
    /// Current zoom, bearing and viewing angle 0.
    void animateToLocation(const QGeoCoordinate& target, double seconds);
    /// Current target, bearing and viewing angle 0.
    void animateToZoom(float zoom, double seconds);
    /// Current target, zoom and viewing angle; degrees clockwise from north.
    void animateToBearing(double bearing, double seconds);
    /// Current target, zoom and bearing; degrees of tilt from straight down.
    void animateToViewingAngle(double viewingAngle, double seconds);
    /// Animates to where `update` leads; answers the update as animated: a
    /// zoom change folded into an absolute zoom.
    QIVCameraUpdate animateWithCameraUpdate(const QIVCameraUpdate& update, double seconds);
    /// Stops the running animation where it is; nothing when none runs.
    void cancelAnimateTask();
    /// An animation is running.
    bool isAnimating() const;

    ///@{
    /// The lowest and highest zoom level the camera may take.
    float minZoom() const;
    float maxZoom() const;
    ///@}
    /// Ignored when min > max; otherwise pulls the camera into the new limits.
    void setMinZoom(float minZoom, float maxZoom);

    ///@{
    /// Room the application's own widgets cover (points): the camera target
    /// sits in the middle of what is left.
    QMarginsF padding() const;
    void setPadding(const QMarginsF& padding);
    ///@}
    ///@{
    /// The camera target stays inside; an invalid box lifts the limit.
    QIVCoordinateBounds movableRegion() const;
    void setMovableRegion(const QIVCoordinateBounds& region);
    ///@}

    ///@{
    /// The design set drawn, and those the kit offers (once ready).
    QString mapType() const;
    void setMapType(const QString& mapType);
    QStringList mapTypeList() const;
    ///@}
    /// The credits that the licences of the data in view ask a map to show,
    /// each once; empty before the map is ready.
    QStringList attribution() const;

    ///@{
    /// Conversions between view points (origin top-left, y down) and
    /// coordinates (WGS 84 degrees); the zero point and an invalid coordinate
    /// before the map is ready. The projection converts through this view.
    QPointF pointForCoordinate(const QGeoCoordinate& coordinate) const;
    QGeoCoordinate coordinateForPoints(const QPointF& point) const;
    QIVProjection projection();
    ///@}

    /// 2 when the tile at `coordinate` and `zoom` holds map content, 1 when
    /// it does not, 0 when unknown (the kit has not started, or the tile
    /// could not be fetched). Asks the service the kit started with and
    /// waits for it: call it from a worker thread, also while the view
    /// draws or goes.
    int checkMapArea(const QGeoCoordinate& coordinate, float zoom) const;

    /// The map is ready: the kit started and the engine made.
    bool isReady() const;
    /// Why the map cannot draw (start-up or OpenGL ES); empty otherwise.
    QString errorString() const;

    /// The gestures and controls the view offers; owned by the view.
    QIVUISettings* settings() const;
    ///@{
    /// Replace one image of the compass or of the my-location button; a
    /// null image takes the current image set's again.
    void setCompassBackgroundImage(const QImage& image);
    void setCompassBackgroundFocusImage(const QImage& image);
    void setCompassNeedleImage(const QImage& image);
    void setgpsOnImage(const QImage& image);
    void setgpsFocusImage(const QImage& image);
    ///@}

    ///@{
    /// The device's position on the map: shown (and asked of the location
    /// service) only while enabled; off at start.
    void setMyLocationEnabled(bool enabled);
    bool isMyLocationEnabled() const;
    ///@}
    /// The last position; invalid before the first.
    QGeoPositionInfo myLocation() const;
    ///@{
    /// The map follows the position and turns with the device's heading
    /// until a gesture, a tap of the compass or of the button.
    void setHeadingUp(bool headingUp);
    bool headingUp() const;
    ///@}
    ///@{
    /// What a tap of the my-location button does: with the position shown,
    /// the camera follows it until the user moves the map.
    void followMyLocation();
    bool isFollowingMyLocation() const;
    ///@}
    /// While following, the camera flies to each new position in
    /// `milliseconds` when `animate`, else it moves at once (the default).
    /// Heading-up moves it at once either way.
    void setAnimateMyLocation(bool animate, int milliseconds = 1000);
    /// Takes positions from an NMEA log, replayed at the pace of its
    /// timestamps, instead of the system's location service (demos, tests);
    /// false when the file cannot be read.
    bool replayNmeaLog(const QString& path);

    ///@{
    /// The delegate asked for answers, such as a marker's info window. Not
    /// owned; may be null.
    void setDelegate(QIVMapViewDelegate* delegate);
    QIVMapViewDelegate* delegate() const;
    ///@}

    ///@{
    /// The marker whose info window is shown; selecting one deselects the
    /// others. Null for none.
    QIVMarker* selectedMarker() const;
    void setSelectedMarker(QIVMarker* marker);
    ///@}
    /// The markers on this map, in the order they were put on it.
    QList<QIVMarker*> markers() const;
    /// What a single tap at `point` (view points) does: reports the visible,
    /// tappable overlays under it (didTapOverlay for each, then
    /// didTapOverlays), then didTapAtCoordinate.
    void didTapCoordinate(const QPointF& point);
    /// Outlines the hit area of every overlay drawn by the map (a diagnostic).
    void setOverlayRegionsVisible(bool visible);
    /// Takes every overlay off this map: each one's map becomes null and the
    /// map keeps none. GUI thread.
    void clear();
    /// Frees what the map can make again (label textures, tile drawables,
    /// label atlases): call it when the platform warns of low memory. The
    /// next frames make them again. GUI thread.
    void releaseMemory();

    /// Floor values of the buildings focused at the map's centre, ascending,
    /// in tenths of a storey (10 the ground floor "1F", 20 "2F", -10 the
    /// first basement "B1F", a value ending in 5 a mezzanine). Buildings are
    /// focused only at zoom level 17 while indoor floors are on
    /// (QIVUISettings::indoorEnabled); empty otherwise. GUI thread.
    QList<int> floors() const;
    /// The floor value drawn for the focused buildings: the building's
    /// default floor until one is chosen. Meaningful while floors() is not
    /// empty. GUI thread.
    int selectedFloor() const;
    /// Draws `floor` (a floor value) for the focused buildings from the next
    /// frame on; a floor they lack is drawn as the nearest they have. The
    /// floor picker's rows call it. GUI thread.
    void selectFloor(int floor);

signals:
    ///@{
    /// A property changed, with its new value: the camera (on every change,
    /// also within an animation or a gesture), the zoom limits, padding,
    /// design set, the sets offered, the movable region, readiness and
    /// whether an animation runs.
    void cameraChanged(const QIVCameraPosition& camera);
    void zoomLimitsChanged(float minZoom, float maxZoom);
    void paddingChanged(const QMarginsF& padding);
    void mapTypeChanged(const QString& mapType);
    void mapTypeListChanged(const QStringList& mapTypes);
    void movableRegionChanged(const QIVCoordinateBounds& region);
    void readyChanged(bool ready);
    void animatingChanged(bool animating);
    ///@}
    /// The map cannot draw; errorString() says why.
    void failed(const QString& reason);
    /// A frame drew everything the view shows (tiles and labels).
    void frameComplete();
    /// Every frame: the engine's answer (0 complete, 101 still arriving,
    /// else a service status) and the milliseconds it took.
    void frameDrawn(int result, double milliseconds);

    /// The delegate callbacks, in the order the view sends them.
    /// Before a camera move; `gesture` when the user moves the map.
    void willMove(bool gesture);
    /// After willMove: the camera moved, once per frame that moved it.
    void didChangeCameraPosition(const QIVCameraPosition& camera);
    /// The first time the map finds nothing left to do after a change.
    void idleAtCameraPosition(const QIVCameraPosition& camera);
    /// The map had to keep the camera inside its movable region.
    void onOutofArea(const QIVCameraPosition& camera);
    ///@{
    /// A single tap on the map, and the start of a long press (a finger held
    /// still for half a second), at the coordinate under the finger.
    void didTapAtCoordinate(const QGeoCoordinate& coordinate);
    void didLongPressAtCoordinate(const QGeoCoordinate& coordinate);
    ///@}
    ///@{
    /// A property of the device's position changed, with its new value.
    void myLocationEnabledChanged(bool enabled);
    void myLocationChanged(const QGeoPositionInfo& location);
    void headingUpChanged(bool headingUp);
    ///@}
    /// The my-location button was tapped (with or without a position shown).
    void didTapMyLocationButton();
    ///@{
    /// Raw touches on the map; the event is valid during the emission only.
    void touchesBegan(QTouchEvent* event);
    void touchesMoved(QTouchEvent* event);
    void touchesEnded(QTouchEvent* event);
    void touchesCancelled(QTouchEvent* event);
    ///@}
    ///@{
    /// Overlays and markers: a single tap reports didTapOverlay for each
    /// visible, tappable overlay under the finger, then didTapOverlays with
    /// all of them.
    void didTapOverlay(QIVOverlay* overlay);
    void didTapOverlays(const QList<QIVOverlay*>& overlays);
    ///@}
    /// A short tap on the pin of `marker`, which it selects.
    void didTapMarker(QIVMarker* marker);
    ///@{
    /// A tap (at most QIVMarker::kTapMilliseconds) or a longer press on the
    /// info window of a tappable marker.
    void didTapInfoWindowOfMarker(QIVMarker* marker);
    void didLongPressInfoWindowOfMarker(QIVMarker* marker);
    ///@}
    /// The selected marker changed; null when none is selected.
    void selectedMarkerChanged(QIVMarker* marker);
    /// The focused buildings' floors or the selected floor changed: sent
    /// once per change, queued on the GUI thread, with the floor values
    /// (ascending; empty when no building is focused any more) and the
    /// selected floor value.
    void floorLevelChanged(const QList<int>& floors, int selectedFloor);

protected:
    ///@{
    /// Qt's handlers: the engine is made in initializeGL and draws one frame
    /// per paint; touches and the mouse (as one finger) drive the gestures,
    /// the wheel zooms about the pointer, arrow keys scroll and +/- zoom.
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    ///@}

private:
    friend class QIVMapViewPrivate;
    friend class OverlayBridge;
    void reportTouches(QTouchEvent* event);

    std::unique_ptr<QIVMapViewPrivate> d;
};

#endif

#ifndef TOLKMAPS_QUICK_QIVQUICKMAPVIEW_H
#define TOLKMAPS_QUICK_QIVQUICKMAPVIEW_H

#include <QGeoCoordinate>
#include <QPointF>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "QIVCameraPosition.h"
#include "QIVUISettings.h"
#include "QuickMapMarker.h"

class MapController;
class QuickMapControls;
class QuickMapSurface;
struct QuickFrameRecord;

/// The map as a Qt Quick item: `MapView` in the QML module `TolkMaps`.
///
/// The engine draws into a framebuffer object on Qt Quick's render thread,
/// only when something changed or a frame still lacked tiles; the camera,
/// gestures and flights are the widget's own logic (the view layer's map
/// controller). The window must draw with OpenGL ES 2.0: call
/// useOpenGLES() before the first window is made. Camera units: degrees
/// and zoom levels; positions in item points, y down. GUI thread, as every
/// member; signals arrive on the GUI thread, never from inside a frame.
class QIVQuickMapView : public QQuickFramebufferObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapView)
    Q_PROPERTY(QIVCameraPosition camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(QGeoCoordinate target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing NOTIFY bearingChanged)
    Q_PROPERTY(double tilt READ tilt WRITE setTilt NOTIFY tiltChanged)
    Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY zoomLimitsChanged)
    Q_PROPERTY(QString mapType READ mapType WRITE setMapType NOTIFY mapTypeChanged)
    Q_PROPERTY(QStringList mapTypeList READ mapTypeList NOTIFY mapTypeListChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)
    Q_PROPERTY(QStringList attribution READ attribution NOTIFY attributionChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY failed)
    Q_PROPERTY(QIVUISettings* settings READ settings CONSTANT)
    Q_PROPERTY(QQuickItem* compass READ compass WRITE setCompass NOTIFY compassChanged)
    Q_PROPERTY(QuickMapMarker* selectedMarker READ selectedMarker WRITE setSelectedMarker NOTIFY
                   selectedMarkerChanged)

public:
    explicit QIVQuickMapView(QQuickItem* parent = nullptr);
    ~QIVQuickMapView() override;

    /// Asks Qt Quick for what the map draws with: OpenGL through Qt's
    /// graphics layer, an OpenGL ES 2.0 context with depth and stencil
    /// buffers. Call before the first window is made.
    static void useOpenGLES();

    ///@{
    /// The camera the map shows (bearing 0 .. 360, tilt 0 .. 30), whole or
    /// by parts. Setting any of them moves the map there at once.
    QIVCameraPosition camera() const;
    void setCamera(const QIVCameraPosition& camera);
    QGeoCoordinate target() const;
    void setTarget(const QGeoCoordinate& target);
    double zoom() const;
    void setZoom(double zoom);
    double bearing() const;
    void setBearing(double bearing);
    double tilt() const;
    void setTilt(double tilt);
    ///@}
    ///@{
    /// Zoom limits; a minimum above the maximum is ignored.
    double minZoom() const;
    void setMinZoom(double minZoom);
    double maxZoom() const;
    void setMaxZoom(double maxZoom);
    ///@}
    /// The design set drawn, and those the kit offers (empty until ready).
    QString mapType() const;
    void setMapType(const QString& mapType);
    QStringList mapTypeList() const;
    /// Whether the engine is made and drawing.
    bool isReady() const;
    bool isAnimating() const;
    /// The texts to show for the data in view.
    QStringList attribution() const;
    QString errorString() const;
    /// What the widget's settings say of the map's controls and gestures:
    /// whether each control shows, its corner and its distance from it.
    QIVUISettings* settings() const;
    /// The compass: the kit's (tap: north up), or an item of the
    /// application's, which then stands where the settings put the kit's.
    /// Null gives the kit's back.
    QQuickItem* compass() const;
    void setCompass(QQuickItem* compass);
    /// The MapMarker child showing its info window, or null. A tap on a
    /// marker selects it; a tap on the map clears the selection.
    QuickMapMarker* selectedMarker() const { return m_selectedMarker; }
    void setSelectedMarker(QuickMapMarker* marker);

    ///@{
    /// Flies the camera, or a part of it, to a value in `seconds`.
    Q_INVOKABLE void animateToCamera(const QIVCameraPosition& camera, double seconds);
    Q_INVOKABLE void animateToCoordinate(const QGeoCoordinate& target, double seconds);
    Q_INVOKABLE void animateToZoom(double zoom, double seconds);
    Q_INVOKABLE void animateToBearing(double bearing, double seconds);
    Q_INVOKABLE void animateToTilt(double tilt, double seconds);
    ///@}
    /// Stops a flight where it is.
    Q_INVOKABLE void cancelAnimation();
    /// Shows the box of the two corners, `top`, `left`, `bottom` and `right`
    /// points in from the item's edges, north up and flat.
    Q_INVOKABLE void fitBounds(const QGeoCoordinate& corner, const QGeoCoordinate& opposite,
                               double top = 64, double left = 64, double bottom = 64,
                               double right = 64);
    ///@{
    /// Item points and coordinates under the current camera; a null point
    /// and an invalid coordinate before the map is ready.
    Q_INVOKABLE QPointF pointForCoordinate(const QGeoCoordinate& coordinate) const;
    Q_INVOKABLE QGeoCoordinate coordinateForPoint(const QPointF& point) const;
    ///@}

    // Qt Quick's side: the renderer and its sync reach the shared logic.
    Renderer* createRenderer() const override;
    MapController& controller() const { return *m_map; }
    const std::shared_ptr<QuickFrameRecord>& frameRecord() const { return m_frames; }

signals:
    void cameraChanged(const QIVCameraPosition& camera);
    void targetChanged();
    void zoomChanged();
    void bearingChanged();
    void tiltChanged();
    void zoomLimitsChanged();
    void mapTypeChanged();
    void mapTypeListChanged();
    void readyChanged();
    void animatingChanged();
    void attributionChanged();
    void failed(const QString& reason);
    void selectedMarkerChanged();
    void compassChanged();
    /// A tap on the map and the start of a long press, at `point`.
    void tapped(const QGeoCoordinate& coordinate, const QPointF& point);
    void longPressed(const QGeoCoordinate& coordinate, const QPointF& point);
    /// The camera is about to move (`gesture`: by the user's fingers or
    /// pointer), did move, and rests with everything drawn.
    void cameraWillMove(bool gesture);
    void cameraDidChange(const QIVCameraPosition& camera);
    void cameraIdle(const QIVCameraPosition& camera);
    /// A frame drew everything in view.
    void frameComplete();

protected:
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void connectController();
    // Notifies the camera and each part of it that differs from the last shown.
    void publishCamera(const QIVCameraPosition& now);
    void frameSwapped();
    void followAttribution();
    void moveTo(const QIVCameraPosition& camera);
    // A tap on the map: the overlays hit hear of it first.
    void reportTap(const QPointF& point);
    // The MapMarker children follow the camera.
    void placeMarkers();

    std::unique_ptr<QuickMapSurface> m_surface;
    std::unique_ptr<MapController> m_map;
    std::shared_ptr<QuickFrameRecord> m_frames;
    QIVCameraPosition m_shownCamera;
    QStringList m_attribution;
    QPointer<QuickMapMarker> m_selectedMarker;
    QuickMapControls* m_controls;
};

#endif

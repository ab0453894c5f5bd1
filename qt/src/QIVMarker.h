#ifndef TOLKMAPS_QT_QIVMARKER_H
#define TOLKMAPS_QT_QIVMARKER_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <memory>

#include "QIVOverlay.h"

class QIVMarkerPrivate;
class QWidget;

/// A pin standing at a coordinate, drawn as a widget over the map, with an
/// info window (a balloon with the title and snippet, or the application's
/// own widget) shown while it is selected. Pin and info window are children
/// of the map view, placed after every frame so that they follow the camera.
/// A short tap (at most 0.5 s) on the pin selects the marker and is reported;
/// taps and long presses on the info window of a tappable marker are reported.
class TOLKMAPS_QT_EXPORT QIVMarker : public QIVOverlay {
    Q_OBJECT
    Q_PROPERTY(QGeoCoordinate position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QString Snipett READ Snipett WRITE setSnipett NOTIFY SnipettChanged)
    Q_PROPERTY(QImage icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QPointF groundAnchor READ groundAnchor WRITE setGroundAnchor NOTIFY groundAnchorChanged)
    Q_PROPERTY(QPointF infoWindowAnchor READ infoWindowAnchor WRITE setInfoWindowAnchor NOTIFY infoWindowAnchorChanged)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(QVariant userData READ userData WRITE setUserData NOTIFY userDataChanged)
    Q_PROPERTY(bool selecting READ isSelecting WRITE setSelecting NOTIFY selectingChanged)

public:
    /// The longest touch that is a tap, in milliseconds.
    static constexpr qint64 kTapMilliseconds = 500;

    /// A marker at `position` on no map; `parent` (or else the caller) owns it.
    static QIVMarker* markerWithPosition(const QGeoCoordinate& position, QObject* parent = nullptr);
    /// As markerWithPosition; an invalid position shows no pin.
    explicit QIVMarker(const QGeoCoordinate& position = QGeoCoordinate(), QObject* parent = nullptr);
    /// Takes its pin and info window off the map.
    ~QIVMarker() override;

    ///@{
    /// The coordinate the pin stands on (WGS 84 degrees). A new position
    /// moves the pin at once.
    QGeoCoordinate position() const;
    void setPosition(const QGeoCoordinate& position);
    ///@}
    ///@{
    /// The second part of the balloon (spelled as the interface spells it).
    /// Default: empty.
    QString Snipett() const;
    void setSnipett(const QString& snippet);
    ///@}
    ///@{
    /// The pin image, drawn at half its pixel size in view points (as an
    /// image for a display of twice the density), whatever device pixel
    /// ratio it carries; the default pin once the marker is on a map
    /// without one.
    QImage icon() const;
    void setIcon(const QImage& icon);
    ///@}
    ///@{
    /// The point of the pin image on the position: fractions, x from the
    /// left, y from the top, each limited to 0 .. 1. Default (0.5, 1).
    QPointF groundAnchor() const;
    void setGroundAnchor(const QPointF& anchor);
    ///@}
    ///@{
    /// The point of the pin image above which the info window stands, as
    /// groundAnchor. Default (0.5, 0).
    QPointF infoWindowAnchor() const;
    void setInfoWindowAnchor(const QPointF& anchor);
    ///@}
    ///@{
    /// Degrees clockwise about the ground anchor; the info window follows.
    /// Default: 0.
    double rotation() const;
    void setRotation(double rotation);
    ///@}
    ///@{
    /// The pin's opacity, 0 (invisible) .. 1 (opaque). Default: 1.
    float opacity() const;
    void setOpacity(float opacity);
    ///@}
    ///@{
    /// Any value of the application's; the kit only keeps it.
    QVariant userData() const;
    void setUserData(const QVariant& data);
    ///@}
    ///@{
    /// Whether the info window is shown. Default: false.
    bool isSelecting() const;
    void setSelecting(bool selecting);
    ///@}
    ///@{
    /// A widget shown instead of the balloon, or null for the balloon. The
    /// marker takes ownership and deletes the widget it replaces.
    QWidget* customInfoWindow() const;
    void setCustomInfoWindow(QWidget* window);
    ///@}
    /// Makes this the map's selected marker (which deselects the others).
    void selectedMarker();
    /// Raises the pin and the info window above the other markers.
    void moveToTop();

    ///@{
    /// The pin and the info window, children of the map view and owned by
    /// the marker; null while the marker is off a map.
    QWidget* pinView() const;
    QWidget* infoWindowView() const;
    ///@}

signals:
    /// The info window was shown (true) or hidden (false).
    void selectingChanged(bool selecting);
    ///@{
    /// Emitted by the setter when the value changed, with the new value.
    void positionChanged(const QGeoCoordinate& position);
    void SnipettChanged(const QString& snippet);
    void iconChanged(const QImage& icon);
    void groundAnchorChanged(const QPointF& anchor);
    void infoWindowAnchorChanged(const QPointF& anchor);
    void rotationChanged(double rotation);
    void opacityChanged(float opacity);
    void userDataChanged(const QVariant& data);
    ///@}

private:
    friend class OverlayBridge;
    void addToEngine(qiv::VeltarEngine& engine) override;
    void removeFromEngine(qiv::VeltarEngine& engine) override;
    void mapChanged(QIVMapView* previous) override;

    /// Becomes the map's selection: shown, and the delegate asked for an info window.
    void becomeSelected();
    /// Places the pin and the info window where the map shows the position.
    void updateDrawPoint();
    void makeMarkerImage();
    void makeInfoImage();
    /// Shows or hides the pin and the info window by visibility and selection.
    void updateShown();
    /// The info window's arrow tip, in map view points.
    QPointF infoWindowTip(const QPointF& ground) const;
    QWidget* placedInfoWindow() const;
    void pinTapped();
    /// Turns presses on an info window, by the mouse or a finger, into the
    /// map's tap (at most kTapMilliseconds) and long-press signals.
    void watchInfoWindow(QWidget* window);
    void infoWindowPressed(QWidget* window, bool tap);
    void dropWidgets();

    std::unique_ptr<QIVMarkerPrivate> d;
};

#endif

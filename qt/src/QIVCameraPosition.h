#ifndef TOLKMAPS_QT_QIVCAMERAPOSITION_H
#define TOLKMAPS_QT_QIVCAMERAPOSITION_H

#include <QGeoCoordinate>
#include <QMetaType>
#include <QObject>
#include <QSharedDataPointer>

#include "TolkMapsQtExport.h"

class QIVCameraPositionPrivate;

/// Where the camera is: the coordinate at the centre of the map, the zoom
/// level (fractional), the bearing (degrees clockwise from north) and the
/// viewing angle (tilt from straight down, degrees). A plain value.
class TOLKMAPS_QT_EXPORT QIVCameraPosition {
    Q_GADGET
    Q_PROPERTY(QGeoCoordinate target READ target WRITE setTarget)
    Q_PROPERTY(float zoom READ zoom WRITE setZoom)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing)
    Q_PROPERTY(double viewingAngle READ viewingAngle WRITE setViewingAngle)

public:
    /// The steepest viewing angle the constructor and factories give.
    static constexpr double kMaxViewingAngle = 30.0;

    /// Target (0, 0), zoom, bearing and viewing angle 0.
    QIVCameraPosition();
    /// Bearing and viewing angle pass through normalizeAngle (as floats);
    /// the viewing angle is then limited to 0 .. kMaxViewingAngle.
    QIVCameraPosition(const QGeoCoordinate& target, float zoom, double bearing, double viewingAngle);
    ///@{
    /// Copies share their data until one of them changes.
    QIVCameraPosition(const QIVCameraPosition& other);
    QIVCameraPosition& operator=(const QIVCameraPosition& other);
    ~QIVCameraPosition();
    ///@}

    /// Bearing and viewing angle 0.
    static QIVCameraPosition cameraWithTarget(const QGeoCoordinate& target, float zoom);
    /// At (`latitude`, `longitude`) in degrees; bearing and viewing angle 0.
    static QIVCameraPosition cameraWithLatitude(double latitude, double longitude, float zoom);
    /// As the constructor.
    static QIVCameraPosition cameraWithTarget(const QGeoCoordinate& target, float zoom,
                                              double bering, double viewingAngle);
    /// Bearing normalised, viewing angle 0.
    static QIVCameraPosition cameraWithLatitude(double latitude, double longitude, double bering,
                                                float zoom);

    /// Reduces an angle to one turn keeping its sign: 370.5 gives 10.5, -30
    /// stays -30, -370 gives -10.
    static float normalizeAngle(float angle);
    /// The zoom level at which `meters` on the ground at `coordinate` span
    /// `points` points (pixels of a 160-dpi display), limited to the levels
    /// the map draws (2 .. 21). An invalid coordinate or a distance that is not
    /// positive gives the lowest level.
    static float zoomAtCoorinate(const QGeoCoordinate& coordinate, double meters, double points);

    /// The coordinate at the centre of the map (WGS 84 degrees).
    QGeoCoordinate target() const;
    /// The zoom level; each level doubles the scale.
    float zoom() const;
    /// Degrees clockwise from north of the map's up direction.
    double bearing() const;
    /// The tilt from straight down, in degrees.
    double viewingAngle() const;
    ///@{
    /// Setters store the value as given (a mutable copy); only the
    /// constructor and the factories normalise.
    void setTarget(const QGeoCoordinate& target);
    void setZoom(float zoom);
    void setBearing(double bearing);
    void setViewingAngle(double viewingAngle);
    ///@}

    ///@{
    /// Exact comparison of latitude, longitude, zoom, bearing and angle.
    bool operator==(const QIVCameraPosition& other) const;
    bool operator!=(const QIVCameraPosition& other) const { return !(*this == other); }
    ///@}

private:
    QSharedDataPointer<QIVCameraPositionPrivate> d;
};

Q_DECLARE_METATYPE(QIVCameraPosition)

#endif

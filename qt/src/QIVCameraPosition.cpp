/*
 * Builds camera positions and derives zoom levels from ground distances. The constructor
 * normalises the bearing and viewing angle and clamps the angle, while the setters store their
 * values raw. zoomAtCoorinate measures the scale at a level on a throwaway CoordsManager set up
 * like a square view, then moves the level by the log of the scale error. The data sits behind a
 * QSharedDataPointer, so copies stay cheap.
 */
#include "QIVCameraPosition.h"

#include <algorithm>
#include <cmath>

#include "CoordsManager.h"
#include "QIVCameraPositionPrivate.h"
#include "UnitConvertor.h"

namespace {

// The levels the engine's camera takes.
constexpr double kLowestLevel = 2.0;
constexpr double kHighestLevel = 21.0;
// Points are pixels of a 1x display.
constexpr double kPointDensity = 160.0;
// The side, in points, of the square probe view; the target is placed at its centre, (256, 256).
constexpr int kProbeSide = 512;

// Metres on the ground per point at `level`, measured on the engine's own
// camera model.
double metersPerPoint(const QGeoCoordinate& coordinate, double level) {
    // A fresh camera on every call, so each zoomAtCoorinate call builds two of them and never
    // touches a live map.
    qiv::CoordsManager camera;
    camera.setWindowSize(kProbeSide, kProbeSide, 0.0f, kPointDensity);
    const qiv::LatLng target(coordinate.latitude(), coordinate.longitude());
    camera.setPosition(qiv::CameraPosition(target, level, 0, 0),
                       qiv::Point(kProbeSide / 2, kProbeSide / 2), 0, 0);
    qiv::Vector3d pixelSize;
    camera.getPixel2FourByteDist(&pixelSize);
    // pixelSize.x is the size of one probe pixel in the engine's own units; FourByte2Meter turns
    // it into metres at the coordinate's latitude.
    return qiv::UnitConvertor::FourByte2Meter(coordinate.latitude(), pixelSize.x);
}

}  // namespace

QIVCameraPosition::QIVCameraPosition() : d(new QIVCameraPositionPrivate) {}

QIVCameraPosition::QIVCameraPosition(const QGeoCoordinate& target, float zoom, double bearing,
                                     double viewingAngle)
    : QIVCameraPosition() {
    d->m_target = target;
    d->m_zoom = zoom;
    // The bearing is reduced to one turn but keeps its sign; the double is narrowed to float
    // first.
    d->m_bearing = normalizeAngle(static_cast<float>(bearing));
    // The angle is normalised first, then clamped: 45 gives 30, -10 gives 0, and 390 becomes 30
    // and stays 30.
    d->m_viewingAngle = std::clamp<double>(normalizeAngle(static_cast<float>(viewingAngle)), 0.0,
                                           kMaxViewingAngle);
}

QIVCameraPosition::QIVCameraPosition(const QIVCameraPosition& other) = default;
QIVCameraPosition& QIVCameraPosition::operator=(const QIVCameraPosition& other) = default;
QIVCameraPosition::~QIVCameraPosition() = default;

QIVCameraPosition QIVCameraPosition::cameraWithTarget(const QGeoCoordinate& target, float zoom) {
    return QIVCameraPosition(target, zoom, 0.0, 0.0);
}

QIVCameraPosition QIVCameraPosition::cameraWithLatitude(double latitude, double longitude,
                                                        float zoom) {
    return cameraWithTarget(QGeoCoordinate(latitude, longitude), zoom);
}

QIVCameraPosition QIVCameraPosition::cameraWithTarget(const QGeoCoordinate& target, float zoom,
                                                      double bering, double viewingAngle) {
    return QIVCameraPosition(target, zoom, bering, viewingAngle);
}

// Unlike the cameraWithTarget overload, the bearing comes before the zoom here.
QIVCameraPosition QIVCameraPosition::cameraWithLatitude(double latitude, double longitude,
                                                        double bering, float zoom) {
    return QIVCameraPosition(QGeoCoordinate(latitude, longitude), zoom, bering, 0.0);
}

float QIVCameraPosition::normalizeAngle(float angle) {
    // NaN and infinities map to 0, since the fmod below would give NaN for them.
    if (!std::isfinite(angle)) return 0.0f;
    const float whole = std::trunc(angle);
    // The whole part is reduced with fmod, which keeps the sign, and the fraction is added back:
    // 370.5 splits into 370 and 0.5, fmod gives 10, and the result is 10.5. Results lie strictly
    // between -360 and 360.
    return (angle - whole) + std::fmod(whole, 360.0f);
}

float QIVCameraPosition::zoomAtCoorinate(const QGeoCoordinate& coordinate, double meters,
                                         double points) {
    // Written as !(x > 0) so that NaN distances fall to the lowest level as well.
    if (!coordinate.isValid() || !(meters > 0.0) || !(points > 0.0)) {
        return static_cast<float>(kLowestLevel);
    }
    // A level in halves the metres per point; two corrections settle the
    // engine's level table.
    double level = 10.0;
    for (int pass = 0; pass < 2; ++pass) {
        const double wanted = meters / points;
        // If the scale at the current level is four times the wanted metres per point, log2(4) = 2
        // and the level rises by 2. The second pass corrects what the engine's scale curve left
        // over, and the clamp keeps the result between 2 and 21.
        level = std::clamp(level + std::log2(metersPerPoint(coordinate, level) / wanted),
                           kLowestLevel, kHighestLevel);
    }
    return static_cast<float>(level);
}

QGeoCoordinate QIVCameraPosition::target() const { return d->m_target; }

float QIVCameraPosition::zoom() const { return d->m_zoom; }

double QIVCameraPosition::bearing() const { return d->m_bearing; }

double QIVCameraPosition::viewingAngle() const { return d->m_viewingAngle; }

void QIVCameraPosition::setTarget(const QGeoCoordinate& target) { d->m_target = target; }

void QIVCameraPosition::setZoom(float zoom) { d->m_zoom = zoom; }

void QIVCameraPosition::setBearing(double bearing) { d->m_bearing = bearing; }

void QIVCameraPosition::setViewingAngle(double viewingAngle) { d->m_viewingAngle = viewingAngle; }

bool QIVCameraPosition::operator==(const QIVCameraPosition& other) const {
    // Only latitude and longitude of the targets are compared, exactly; a NaN in any field makes a
    // position unequal even to its own copy.
    return d->m_target.latitude() == other.d->m_target.latitude() &&
           d->m_target.longitude() == other.d->m_target.longitude() && d->m_zoom == other.d->m_zoom &&
           d->m_bearing == other.d->m_bearing && d->m_viewingAngle == other.d->m_viewingAngle;
}

#include "QIVCameraPosition.h"

#include <algorithm>
#include <cmath>

#include "CoordsManager.h"
#include "UnitConvertor.h"

namespace {

// The levels the engine's camera takes.
constexpr double kLowestLevel = 2.0;
constexpr double kHighestLevel = 21.0;
// Points are pixels of a 1x display.
constexpr double kPointDensity = 160.0;
constexpr int kProbeSide = 512;

// Metres on the ground per point at `level`, measured on the engine's own
// camera model.
double metersPerPoint(const QGeoCoordinate& coordinate, double level) {
    qiv::CoordsManager camera;
    camera.setWindowSize(kProbeSide, kProbeSide, 0.0f, kPointDensity);
    const qiv::LatLng target(coordinate.latitude(), coordinate.longitude());
    camera.setPosition(qiv::CameraPosition(target, level, 0, 0),
                       qiv::Point(kProbeSide / 2, kProbeSide / 2), 0, 0);
    qiv::Vector3d pixelSize;
    camera.getPixel2FourByteDist(&pixelSize);
    return qiv::UnitConvertor::FourByte2Meter(coordinate.latitude(), pixelSize.x);
}

}  // namespace

QIVCameraPosition::QIVCameraPosition() = default;

QIVCameraPosition::QIVCameraPosition(const QGeoCoordinate& target, float zoom, double bearing,
                                     double viewingAngle)
    : m_target(target),
      m_zoom(zoom),
      m_bearing(normalizeAngle(static_cast<float>(bearing))),
      m_viewingAngle(std::clamp<double>(normalizeAngle(static_cast<float>(viewingAngle)), 0.0,
                                        kMaxViewingAngle)) {}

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

QIVCameraPosition QIVCameraPosition::cameraWithLatitude(double latitude, double longitude,
                                                        double bering, float zoom) {
    return QIVCameraPosition(QGeoCoordinate(latitude, longitude), zoom, bering, 0.0);
}

float QIVCameraPosition::normalizeAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    const float whole = std::trunc(angle);
    return (angle - whole) + std::fmod(whole, 360.0f);
}

float QIVCameraPosition::zoomAtCoorinate(const QGeoCoordinate& coordinate, double meters,
                                         double points) {
    if (!coordinate.isValid() || !(meters > 0.0) || !(points > 0.0)) {
        return static_cast<float>(kLowestLevel);
    }
    // A level in halves the metres per point; two corrections settle the
    // engine's level table.
    double level = 10.0;
    for (int pass = 0; pass < 2; ++pass) {
        const double wanted = meters / points;
        level = std::clamp(level + std::log2(metersPerPoint(coordinate, level) / wanted),
                           kLowestLevel, kHighestLevel);
    }
    return static_cast<float>(level);
}

bool QIVCameraPosition::operator==(const QIVCameraPosition& other) const {
    return m_target.latitude() == other.m_target.latitude() &&
           m_target.longitude() == other.m_target.longitude() && m_zoom == other.m_zoom &&
           m_bearing == other.m_bearing && m_viewingAngle == other.m_viewingAngle;
}

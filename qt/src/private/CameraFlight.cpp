/*
 * Works out the change in each camera value once, so at() only scales those deltas by the
 * progress; zoomAt() picks the linear zoom or the out-and-back zoom through fliesOut().
 */
#include "CameraFlight.h"

#include <cmath>

namespace {

// Takes the shorter turn: 350 becomes -10 and -270 becomes 90, while exactly 180 stays 180.
double shortWayRound(double delta) {
    const double magnitude = std::fabs(delta);
    if (360.0 - magnitude >= magnitude) return delta;
    return delta < 0.0 ? 360.0 - magnitude : -(360.0 - magnitude);
}

}  // namespace

// m_downDelta comes down to end zoom minus bestZoom, since start zoom plus the zoom delta is the
// end zoom.
CameraFlight::CameraFlight(const QIVCameraPosition& start, const QIVCameraPosition& end,
                           double bestZoom)
    : m_start(start),
      m_end(end),
      m_latitudeDelta(end.target().latitude() - start.target().latitude()),
      m_longitudeDelta(end.target().longitude() - start.target().longitude()),
      m_zoomDelta(double(end.zoom()) - start.zoom()),
      m_bearingDelta(shortWayRound(end.bearing() - start.bearing())),
      m_angleDelta(end.viewingAngle() - start.viewingAngle()),
      m_bestZoom(bestZoom),
      m_upDelta(bestZoom - start.zoom()),
      m_downDelta(double(start.zoom()) + m_zoomDelta - bestZoom) {}

bool CameraFlight::fliesOut() const {
    return m_latitudeDelta != 0.0 && m_longitudeDelta != 0.0 && m_bestZoom < m_end.zoom();
}

double CameraFlight::zoomAt(double rate) const {
    if (!fliesOut()) return m_start.zoom() + rate * m_zoomDelta;
    // The climb and the descent meet bestZoom at their ends, so the zoom has no jumps: start 15,
    // end 14 and bestZoom 10 give 12.5 at 0.2, 10 at 0.5, 12 at 0.8 and 14 at 1.
    if (rate <= kClimbEnd) return m_start.zoom() + rate / kClimbEnd * m_upDelta;
    if (rate < kDescentStart) return m_bestZoom;
    return m_bestZoom + (rate - kDescentStart) / (1.0 - kDescentStart) * m_downDelta;
}

QIVCameraPosition CameraFlight::at(double rate) const {
    const QGeoCoordinate target(m_start.target().latitude() + rate * m_latitudeDelta,
                                m_start.target().longitude() + rate * m_longitudeDelta);
    return QIVCameraPosition::cameraWithTarget(target, float(zoomAt(rate)),
                                               m_start.bearing() + rate * m_bearingDelta,
                                               m_start.viewingAngle() + rate * m_angleDelta);
}

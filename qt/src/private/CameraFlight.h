#ifndef TOLKMAPS_QT_CAMERAFLIGHT_H
#define TOLKMAPS_QT_CAMERAFLIGHT_H

#include "QIVCameraPosition.h"

// The path of an animated camera move: target, bearing and viewing angle
// change linearly with the progress, the bearing the short way round. A
// move that changes both latitude and longitude and whose `bestZoom` lies
// below the end zoom flies out to bestZoom over the first 40 %, stays there
// until 60 % and comes back in over the rest; any other zoom is linear.
class CameraFlight {
public:
    // Progress up to which the flight zooms out, and from which it zooms in.
    static constexpr double kClimbEnd = 0.4;
    static constexpr double kDescentStart = 0.6;

    CameraFlight(const QIVCameraPosition& start, const QIVCameraPosition& end, double bestZoom);

    // The camera at progress `rate` (0 .. 1), viewing angle limited as the
    // camera values limit it.
    QIVCameraPosition at(double rate) const;
    const QIVCameraPosition& end() const { return m_end; }
    // Bearing change the short way round: -180 .. 180.
    double bearingDelta() const { return m_bearingDelta; }
    bool fliesOut() const;

private:
    double zoomAt(double rate) const;

    QIVCameraPosition m_start;
    QIVCameraPosition m_end;
    double m_latitudeDelta;
    double m_longitudeDelta;
    double m_zoomDelta;
    double m_bearingDelta;
    double m_angleDelta;
    double m_bestZoom;
    double m_upDelta;
    double m_downDelta;
};

#endif

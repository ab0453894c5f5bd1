#ifndef TOLKMAPS_QT_QIVCOORDINATEBOUNDS_H
#define TOLKMAPS_QT_QIVCOORDINATEBOUNDS_H

#include <QGeoCoordinate>
#include <QMetaType>
#include <QObject>

#include "TolkMapsQtExport.h"

/// A latitude/longitude box given by its south-west and north-east corners.
/// A box made from anything but two valid coordinates is invalid, with both
/// corners at (-180, -180).
class TOLKMAPS_QT_EXPORT QIVCoordinateBounds {
    Q_GADGET
    Q_PROPERTY(QGeoCoordinate northEast READ northEast)
    Q_PROPERTY(QGeoCoordinate southWest READ southWest)
    Q_PROPERTY(bool valid READ isValid)

public:
    /// An invalid box.
    QIVCoordinateBounds();
    /// The box with `a` and `b` as any two opposite corners.
    QIVCoordinateBounds(const QGeoCoordinate& a, const QGeoCoordinate& b);

    ///@{
    /// The corner with the largest latitude and longitude, and the one with
    /// the smallest (WGS 84 degrees); invalid coordinates in an invalid box.
    QGeoCoordinate northEast() const { return m_northEast; }
    QGeoCoordinate southWest() const { return m_southWest; }
    ///@}
    /// Made from two valid corners.
    bool isValid() const { return m_valid; }

    ///@{
    /// Equal corners and validity.
    bool operator==(const QIVCoordinateBounds& other) const;
    bool operator!=(const QIVCoordinateBounds& other) const { return !(*this == other); }
    ///@}

private:
    QGeoCoordinate m_northEast;
    QGeoCoordinate m_southWest;
    bool m_valid = false;
};

Q_DECLARE_METATYPE(QIVCoordinateBounds)

#endif

#ifndef TOLKMAPS_QT_QIVCOORDINATEBOUNDS_H
#define TOLKMAPS_QT_QIVCOORDINATEBOUNDS_H

#include <QGeoCoordinate>
#include <QMetaType>
#include <QObject>
#include <QSharedDataPointer>

#include "TolkMapsQtExport.h"

class QIVCoordinateBoundsPrivate;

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
    /// Copies share their data until one of them changes.
    QIVCoordinateBounds(const QIVCoordinateBounds& other);
    QIVCoordinateBounds& operator=(const QIVCoordinateBounds& other);
    ~QIVCoordinateBounds();
    ///@}

    ///@{
    /// The corner with the largest latitude and longitude, and the one with
    /// the smallest (WGS 84 degrees); invalid coordinates in an invalid box.
    QGeoCoordinate northEast() const;
    QGeoCoordinate southWest() const;
    ///@}
    /// Made from two valid corners.
    bool isValid() const;

    ///@{
    /// Equal corners and validity.
    bool operator==(const QIVCoordinateBounds& other) const;
    bool operator!=(const QIVCoordinateBounds& other) const { return !(*this == other); }
    ///@}

private:
    QSharedDataPointer<QIVCoordinateBoundsPrivate> d;
};

Q_DECLARE_METATYPE(QIVCoordinateBounds)

#endif

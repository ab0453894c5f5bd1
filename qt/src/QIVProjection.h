#ifndef TOLKMAPS_QT_QIVPROJECTION_H
#define TOLKMAPS_QT_QIVPROJECTION_H

#include <QGeoCoordinate>
#include <QPointF>
#include <QSharedDataPointer>

#include "TolkMapsQtExport.h"

class QIVMapView;
class QIVProjectionPrivate;

/// Converts between view points and coordinates through a map view, which
/// it does not keep alive. GUI thread.
class TOLKMAPS_QT_EXPORT QIVProjection {
public:
    /// A projection through `map`, which is not owned.
    explicit QIVProjection(QIVMapView* map = nullptr);
    ///@{
    /// Copies share their data until one of them changes.
    QIVProjection(const QIVProjection& other);
    QIVProjection& operator=(const QIVProjection& other);
    ~QIVProjection();
    ///@}

    /// The map view, or null once it is gone.
    QIVMapView* map() const;
    /// The view point showing `coordinate`; (0, 0) when the map view is gone.
    QPointF pointForCoordinate(const QGeoCoordinate& coordinate) const;
    /// The coordinate under `point` (view points); invalid when the map view is gone.
    QGeoCoordinate coordinateForPoints(const QPointF& point) const;

    ///@{
    /// Projections through the same map view are equal.
    bool operator==(const QIVProjection& other) const;
    bool operator!=(const QIVProjection& other) const { return !(*this == other); }
    ///@}

private:
    QSharedDataPointer<QIVProjectionPrivate> d;
};

#endif

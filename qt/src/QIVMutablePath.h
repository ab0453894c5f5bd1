#ifndef TOLKMAPS_QT_QIVMUTABLEPATH_H
#define TOLKMAPS_QT_QIVMUTABLEPATH_H

#include "QIVPath.h"

/// A path that can be edited. Indexes outside the path are ignored.
class TOLKMAPS_QT_EXPORT QIVMutablePath : public QIVPath {
public:
    QIVMutablePath() = default;
    explicit QIVMutablePath(const QIVPath& path) : QIVPath(path) {}

    void addCoordinate(const QGeoCoordinate& coordinate);
    void addLatitude(double latitude, double longitude);
    /// At index 0 .. count().
    void insertCoordinate(const QGeoCoordinate& coordinate, int index);
    void replaceCoordinateAtIndex(int index, const QGeoCoordinate& coordinate);
    void removeCoordinateAtIndex(int index);
    void removeLastCoordinate();
    void removeAllCoordinates();
};

#endif

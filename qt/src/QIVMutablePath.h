#ifndef TOLKMAPS_QT_QIVMUTABLEPATH_H
#define TOLKMAPS_QT_QIVMUTABLEPATH_H

#include "QIVPath.h"

/// A path that can be edited. Indexes outside the path are ignored.
class TOLKMAPS_QT_EXPORT QIVMutablePath : public QIVPath {
public:
    QIVMutablePath() = default;
    /// A copy of `path` to edit.
    explicit QIVMutablePath(const QIVPath& path) : QIVPath(path) {}

    /// Appends `coordinate` at the end.
    void addCoordinate(const QGeoCoordinate& coordinate);
    /// Appends the coordinate (`latitude`, `longitude`), in degrees.
    void addLatitude(double latitude, double longitude);
    /// At index 0 .. count().
    void insertCoordinate(const QGeoCoordinate& coordinate, int index);
    /// Puts `coordinate` in place of the one at `index`.
    void replaceCoordinateAtIndex(int index, const QGeoCoordinate& coordinate);
    /// Removes the coordinate at `index`; the later ones move up.
    void removeCoordinateAtIndex(int index);
    /// Removes the last coordinate, if any.
    void removeLastCoordinate();
    /// Leaves the path empty.
    void removeAllCoordinates();
};

#endif

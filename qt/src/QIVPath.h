#ifndef TOLKMAPS_QT_QIVPATH_H
#define TOLKMAPS_QT_QIVPATH_H

#include <QGeoCoordinate>
#include <QList>

#include "TolkMapsQtExport.h"

/// An ordered list of coordinates (degrees). A value: a copy is independent
/// of the path it was copied from, so editing a mutable path never changes a
/// path an overlay holds.
class TOLKMAPS_QT_EXPORT QIVPath {
public:
    QIVPath() = default;
    /// A path through `coordinates`, in order.
    explicit QIVPath(const QList<QGeoCoordinate>& coordinates);
    virtual ~QIVPath() = default;

    /// An empty path.
    static QIVPath path() { return QIVPath(); }

    /// The number of coordinates.
    int count() const { return m_paths.size(); }
    /// An invalid coordinate outside 0 .. count() - 1.
    QGeoCoordinate coordinateAtIndex(int index) const;
    /// All coordinates, in order; the reference holds while the path is unchanged.
    const QList<QGeoCoordinate>& getCoords() const { return m_paths; }

    ///@{
    /// The same coordinates in the same order.
    bool operator==(const QIVPath& other) const { return m_paths == other.m_paths; }
    bool operator!=(const QIVPath& other) const { return !(*this == other); }
    ///@}

protected:
    /// The coordinates, in order.
    QList<QGeoCoordinate> m_paths;
};

#endif

#ifndef TOLKMAPS_QT_QIVPATH_H
#define TOLKMAPS_QT_QIVPATH_H

#include <QGeoCoordinate>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>

#include "TolkMapsQtExport.h"

class QIVPathPrivate;

/// An ordered list of coordinates (degrees). A value: a copy is independent
/// of the path it was copied from, so editing a mutable path never changes a
/// path an overlay holds.
class TOLKMAPS_QT_EXPORT QIVPath {
public:
    /// A path without coordinates.
    QIVPath();
    /// A path through `coordinates`, in order.
    explicit QIVPath(const QList<QGeoCoordinate>& coordinates);
    ///@{
    /// Copies share their coordinates until one of them changes.
    QIVPath(const QIVPath& other);
    QIVPath& operator=(const QIVPath& other);
    virtual ~QIVPath();
    ///@}

    /// An empty path.
    static QIVPath path() { return QIVPath(); }

    /// The number of coordinates.
    int count() const;
    /// An invalid coordinate outside 0 .. count() - 1.
    QGeoCoordinate coordinateAtIndex(int index) const;
    /// All coordinates, in order; the reference holds while the path is unchanged.
    const QList<QGeoCoordinate>& getCoords() const;

    ///@{
    /// The same coordinates in the same order.
    bool operator==(const QIVPath& other) const;
    bool operator!=(const QIVPath& other) const { return !(*this == other); }
    ///@}

protected:
    /// The coordinates, in order; a change detaches them from the copies.
    QSharedDataPointer<QIVPathPrivate> d;
};

Q_DECLARE_METATYPE(QIVPath)

#endif

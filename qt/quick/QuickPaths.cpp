/*
 * Converts between QML's coordinate lists and QIVPath, one list per path, with nested lists for a
 * polygon's holes. Entries are filtered on the way in and copied unchanged on the way out.
 */
#include "QuickPaths.h"

#include <QGeoCoordinate>
#include <QJSValue>

namespace {
// A list QML wrote: inner arrays of a list may arrive as script values.
QVariantList listOf(const QVariant& entry) {
    // A nested JavaScript array can come through as a QJSValue rather than a QVariantList; it has
    // to be turned into a variant first, or toList would give an empty list.
    if (entry.metaType() == QMetaType::fromType<QJSValue>()) return entry.value<QJSValue>().toVariant().toList();
    return entry.toList();
}
}  // namespace

QIVPath QuickPaths::toPath(const QVariantList& coordinates) {
    QList<QGeoCoordinate> path;
    for (const QVariant& entry : coordinates) {
        // Only entries convertible to QGeoCoordinate are kept, in order: [coordinate, "x",
        // coordinate] gives a path of two points.
        if (entry.canConvert<QGeoCoordinate>()) path.append(entry.value<QGeoCoordinate>());
    }
    return QIVPath(path);
}

QVariantList QuickPaths::toList(const QIVPath& path) {
    QVariantList coordinates;
    for (const QGeoCoordinate& coordinate : path.getCoords()) coordinates.append(QVariant::fromValue(coordinate));
    return coordinates;
}

QList<QIVPath> QuickPaths::toPaths(const QVariantList& paths) {
    QList<QIVPath> converted;
    // Every entry adds one path, even when it yields no coordinates.
    for (const QVariant& entry : paths) converted.append(toPath(listOf(entry)));
    return converted;
}

QVariantList QuickPaths::toLists(const QList<QIVPath>& paths) {
    QVariantList lists;
    // Wrapping in QVariant keeps each path as one nested list; appending a QVariantList directly
    // would splice its coordinates into the outer list.
    for (const QIVPath& path : paths) lists.append(QVariant(toList(path)));
    return lists;
}

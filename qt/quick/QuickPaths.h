#ifndef TOLKMAPS_QUICK_QUICKPATHS_H
#define TOLKMAPS_QUICK_QUICKPATHS_H

#include <QList>
#include <QVariantList>

#include "QIVPath.h"

// Paths as QML writes them: lists of coordinates (QtPositioning's
// coordinate values), and lists of such lists for a polygon's holes.
// Entries that are not coordinates are left out.
class QuickPaths {
public:
    static QIVPath toPath(const QVariantList& coordinates);
    static QVariantList toList(const QIVPath& path);
    static QList<QIVPath> toPaths(const QVariantList& paths);
    static QVariantList toLists(const QList<QIVPath>& paths);
};

#endif

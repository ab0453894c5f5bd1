/*
 * Makes a QIVPolygon usable from QML as a MapPolygon item. The constructor hands a new polygon to
 * QuickMapOverlay and relays the polygon's change signals as this item's own. Each property then
 * reads or writes the polygon directly, and QuickPaths converts the coordinate lists on the way in
 * and out. Because the polygon holds the only copy of the values, a change made on it directly
 * still reaches QML bindings.
 */
#include "QuickMapPolygon.h"

#include "QIVPolygon.h"
#include "QuickPaths.h"

QuickMapPolygon::QuickMapPolygon(QQuickItem* parent) : QuickMapOverlay(new QIVPolygon, parent) {
    connect(polygon(), &QIVPolygon::pathChanged, this, &QuickMapPolygon::pathChanged);
    connect(polygon(), &QIVPolygon::holesChanged, this, &QuickMapPolygon::holesChanged);
    connect(polygon(), &QIVPolygon::fillColorChanged, this, &QuickMapPolygon::fillColorChanged);
    connect(polygon(), &QIVPolygon::strokeColorChanged, this, &QuickMapPolygon::strokeColorChanged);
    connect(polygon(), &QIVPolygon::strokeWidthChanged, this, &QuickMapPolygon::strokeWidthChanged);
}

// The cast relies on the overlay being the QIVPolygon that the constructor passed to the base.
QIVPolygon* QuickMapPolygon::polygon() const { return static_cast<QIVPolygon*>(overlay()); }

QVariantList QuickMapPolygon::path() const { return QuickPaths::toList(polygon()->path()); }

// Entries that do not convert to coordinates are dropped, so reading path back can return fewer
// points than were written.
void QuickMapPolygon::setPath(const QVariantList& path) { polygon()->setPath(QuickPaths::toPath(path)); }

QVariantList QuickMapPolygon::holes() const { return QuickPaths::toLists(polygon()->holes()); }

// A hole entry with no usable coordinates still becomes an empty path, so the number of holes
// matches the list given.
void QuickMapPolygon::setHoles(const QVariantList& holes) { polygon()->setHoles(QuickPaths::toPaths(holes)); }

QColor QuickMapPolygon::fillColor() const { return polygon()->fillColor(); }

void QuickMapPolygon::setFillColor(const QColor& color) { polygon()->setFillColor(color); }

QColor QuickMapPolygon::strokeColor() const { return polygon()->strokeColor(); }

void QuickMapPolygon::setStrokeColor(const QColor& color) { polygon()->setStrokeColor(color); }

double QuickMapPolygon::strokeWidth() const { return polygon()->strokeWidth(); }

void QuickMapPolygon::setStrokeWidth(double width) { polygon()->setStrokeWidth(width); }

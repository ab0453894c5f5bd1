/*
 * Makes a QIVPolyline usable from QML as a MapPolyline item. The constructor gives the line to
 * QuickMapOverlay and relays its three change signals. The properties forward to the line and
 * convert the path through QuickPaths.
 */
#include "QuickMapPolyline.h"

#include "QIVPolyline.h"
#include "QuickPaths.h"

QuickMapPolyline::QuickMapPolyline(QQuickItem* parent)
    : QuickMapOverlay(new QIVPolyline, parent) {
    connect(line(), &QIVPolyline::pathChanged, this, &QuickMapPolyline::pathChanged);
    connect(line(), &QIVPolyline::strokeColorChanged, this, &QuickMapPolyline::strokeColorChanged);
    connect(line(), &QIVPolyline::strokeWidthChanged, this, &QuickMapPolyline::strokeWidthChanged);
}

// The cast is valid only because the constructor passed a QIVPolyline to the base.
QIVPolyline* QuickMapPolyline::line() const { return static_cast<QIVPolyline*>(overlay()); }

QVariantList QuickMapPolyline::path() const { return QuickPaths::toList(line()->path()); }

// Entries that are not coordinates are skipped, so the path read back may be shorter than the one
// written.
void QuickMapPolyline::setPath(const QVariantList& path) { line()->setPath(QuickPaths::toPath(path)); }

QColor QuickMapPolyline::strokeColor() const { return line()->strokeColor(); }

void QuickMapPolyline::setStrokeColor(const QColor& color) { line()->setStrokeColor(color); }

double QuickMapPolyline::strokeWidth() const { return line()->strokeWidth(); }

void QuickMapPolyline::setStrokeWidth(double width) { line()->setStrokeWidth(width); }

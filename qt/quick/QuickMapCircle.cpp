/*
 * Wraps a view-layer circle as a QML map item, with setters and getters passed straight through to
 * it. The circle is created in the constructor and handed to the overlay base, which owns it. Its
 * change signals are relayed as this item's notify signals, so QML bindings follow changes made
 * through either side. `positionChanged` becomes centerChanged.
 */
#include "QuickMapCircle.h"

#include "QIVCircle.h"

QuickMapCircle::QuickMapCircle(QQuickItem* parent) : QuickMapOverlay(new QIVCircle, parent) {
    // The item's notifications come only from these relays, not from its own setters.
    connect(circle(), &QIVCircle::positionChanged, this, &QuickMapCircle::centerChanged);
    connect(circle(), &QIVCircle::radiusChanged, this, &QuickMapCircle::radiusChanged);
    connect(circle(), &QIVCircle::fillColorChanged, this, &QuickMapCircle::fillColorChanged);
    connect(circle(), &QIVCircle::strokeColorChanged, this, &QuickMapCircle::strokeColorChanged);
    connect(circle(), &QIVCircle::strokeWidthChanged, this, &QuickMapCircle::strokeWidthChanged);
}

// The static cast holds because the constructor always passes a QIVCircle to the base.
QIVCircle* QuickMapCircle::circle() const { return static_cast<QIVCircle*>(overlay()); }

QGeoCoordinate QuickMapCircle::center() const { return circle()->position(); }

// The circle's position is exposed to QML as the centre.
void QuickMapCircle::setCenter(const QGeoCoordinate& center) { circle()->setPosition(center); }

double QuickMapCircle::radius() const { return circle()->radius(); }

void QuickMapCircle::setRadius(double radius) { circle()->setRadius(radius); }

QColor QuickMapCircle::fillColor() const { return circle()->fillColor(); }

void QuickMapCircle::setFillColor(const QColor& color) { circle()->setFillColor(color); }

QColor QuickMapCircle::strokeColor() const { return circle()->strokeColor(); }

void QuickMapCircle::setStrokeColor(const QColor& color) { circle()->setStrokeColor(color); }

double QuickMapCircle::strokeWidth() const { return circle()->strokeWidth(); }

void QuickMapCircle::setStrokeWidth(double width) { circle()->setStrokeWidth(width); }

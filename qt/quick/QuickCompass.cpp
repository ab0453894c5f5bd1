/*
 * Draws the compass control and turns its needle with the map. The rings and needle are images
 * scaled to the window's pixel density. The bearing set by setBearing() controls both the needle's
 * rotation and the item's opacity. A press and release inside the item emits tapped(); the owner
 * decides what a tap does.
 */
#include "QuickCompass.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

#include "CompassImageView.h"
#include "ControlImages.h"

namespace {
// Closer to north than this (degrees) is north.
constexpr double kNorth = 0.01;
}  // namespace

// Starts at the widget's control size and resting opacity with image set 1, until the owner picks
// another set.
QuickCompass::QuickCompass(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setSize(QSizeF(ControlImages::kControlSide, ControlImages::kControlSide));
    setAcceptedMouseButtons(Qt::LeftButton);
    setOpacity(CompassImageView::kRestingAlpha);
    loadImages(1);
}

void QuickCompass::loadImages(int set) {
    // Falls back to a density of 1.0 when the item has no window yet, which is the case when the
    // constructor calls this.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_background = ControlImages::image(QStringLiteral("compass_bg"), set, scale);
    m_needle = ControlImages::image(QStringLiteral("compass_needle"), set, scale);
    update();
}

void QuickCompass::setBearing(double degrees) {
    m_bearing = degrees;
    // remainder() folds the bearing into -180 .. 180, so 359.995 gives -0.005, which is within
    // kNorth and counts as north.
    const bool north = std::fabs(std::remainder(degrees, 360.0)) <= kNorth;
    setOpacity(north ? CompassImageView::kRestingAlpha : 1.0);
    update();
}

void QuickCompass::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = boundingRect();
    painter->drawImage(area, m_background);
    painter->translate(area.center());
    // Rotates about the centre, so the needle image is drawn in a rectangle centred on the origin.
    painter->rotate(m_bearing);
    painter->drawImage(area.translated(-area.center()), m_needle);
}

// The press is accepted so that this item, not the map below it, receives the matching release.
void QuickCompass::mousePressEvent(QMouseEvent* event) { event->accept(); }

void QuickCompass::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release dragged outside the item cancels the tap.
    if (contains(event->position())) emit tapped();
}

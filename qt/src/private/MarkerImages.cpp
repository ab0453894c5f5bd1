/*
 * Draws the default marker pin at twice its point size and tags application icons with the same
 * pixel ratio. Both kinds of image therefore show at half their pixel size in points.
 */
#include "MarkerImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kWidth = 22;
constexpr int kHeight = 32;
constexpr qreal kPixelRatio = 2.0;
}  // namespace

QImage MarkerImages::defaultPin() {
    // The image is made at kPixelRatio times its point size (22 x 32 points gives 44 x 64 pixels),
    // and the scale below lets the paths be written in points.
    QImage image(int(kWidth * kPixelRatio), int(kHeight * kPixelRatio), QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPixelRatio, kPixelRatio);
    // One point of margin: a radius of 10 in a width of 22 puts the centre at (11, 11), leaving
    // room for the 1-point rim.
    const qreal radius = kWidth / 2.0 - 1.0;
    const QPointF centre(kWidth / 2.0, radius + 1.0);
    QPainterPath drop;
    drop.addEllipse(centre, radius, radius);
    QPainterPath tip;
    // The tip's base meets the circle at 0.8 radius across and 0.6 radius down (0.8² + 0.6² = 1),
    // and its point reaches the bottom centre.
    tip.moveTo(centre.x() - radius * 0.8, centre.y() + radius * 0.6);
    tip.lineTo(kWidth / 2.0, kHeight);
    tip.lineTo(centre.x() + radius * 0.8, centre.y() + radius * 0.6);
    tip.closeSubpath();
    painter.setPen(QPen(QColor(150, 20, 20), 1.0));
    painter.setBrush(QColor(220, 40, 40));
    painter.drawPath(drop.united(tip));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius / 2.5, radius / 2.5);
    painter.end();
    // Set only after painting, because with the ratio already set the painter would scale by it on
    // top of the explicit scale.
    image.setDevicePixelRatio(kPixelRatio);
    return image;
}

QImage MarkerImages::pinImage(const QImage& icon) {
    // Only the ratio changes, so a 64-pixel-wide icon shows 32 points wide.
    QImage image = icon;
    image.setDevicePixelRatio(kPixelRatio);
    return image;
}

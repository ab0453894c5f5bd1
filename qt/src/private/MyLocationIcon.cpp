/*
 * Composes the my-location icon: the stored dot centred in a square transparent image, with an
 * upward wedge drawn beneath it while pointing is on. The setters only store state, and image()
 * paints afresh at the requested pixel ratio on every call.
 */
#include "MyLocationIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The wedge, in points from the centre: its tip, its length and half its
// base.
constexpr double kWedgeReach = 21.0;
constexpr double kWedgeLength = 11.0;
constexpr double kWedgeHalfWidth = 6.5;
const QColor kWedgeFill(26, 115, 232);

}  // namespace

void MyLocationIcon::setDot(const QImage& dot) { m_dot = dot; }

bool MyLocationIcon::setPointing(bool pointing) {
    if (pointing == m_pointing) return false;
    m_pointing = pointing;
    return true;
}

QImage MyLocationIcon::image(qreal pixelRatio) const {
    if (m_dot.isNull()) return QImage();
    const QSizeF dot = m_dot.deviceIndependentSize();
    // Square, so that the engine turns it about the position.
    double side = std::max(dot.width(), dot.height());
    if (m_pointing) side = std::max(side, 2.0 * (kWedgeReach + 1.0));
    // The side is rounded up so that nothing is cut off: 44 points at ratio 2 gives 88 pixels.
    const int pixels = int(std::ceil(side * pixelRatio));
    QImage image(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The centre comes from the rounded pixel count, not from side, so it matches the image
    // actually made.
    painter.translate(pixels / pixelRatio / 2.0, pixels / pixelRatio / 2.0);
    if (m_pointing) {
        QPainterPath wedge;
        wedge.moveTo(0, -kWedgeReach);
        wedge.lineTo(kWedgeHalfWidth, -kWedgeReach + kWedgeLength);
        wedge.lineTo(-kWedgeHalfWidth, -kWedgeReach + kWedgeLength);
        wedge.closeSubpath();
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(kWedgeFill);
        painter.drawPath(wedge);
    }
    // Drawn after the wedge, so the dot lies over the wedge's base.
    painter.drawImage(QRectF(QPointF(-dot.width(), -dot.height()) / 2.0, dot), m_dot);
    return image;
}

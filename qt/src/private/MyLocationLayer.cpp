/*
 * A transparent overlay that draws the device's position. place stores the position, radius and
 * direction and shows the layer, and hideDot hides it. paintEvent draws the circle, then the
 * wedge, then the dot, so the dot stays on top.
 */
#include "MyLocationLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// How far the direction wedge reaches from the centre (points).
constexpr double kWedgeReach = 21.0;
constexpr double kWedgeLength = 11.0;
constexpr double kWedgeHalfWidth = 6.5;
}  // namespace

MyLocationLayer::MyLocationLayer(QWidget* parent) : QWidget(parent) {
    // Presses fall through to the map beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void MyLocationLayer::setDot(const QImage& dot) {
    m_dot = dot;
    update();
}

void MyLocationLayer::place(const QPointF& position, double radius,
                            std::optional<double> direction) {
    m_position = position;
    // A NaN, infinite or negative radius becomes 0, which draws no circle.
    m_radius = std::isfinite(radius) && radius > 0.0 ? radius : 0.0;
    m_direction = direction;
    m_shown = true;
    update();
}

void MyLocationLayer::hideDot() {
    // Skips the repaint when the layer is already hidden; place repaints every time.
    if (!m_shown) return;
    m_shown = false;
    update();
}

void MyLocationLayer::paintEvent(QPaintEvent*) {
    if (!m_shown) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0.0) {
        painter.setPen(QPen(kAccuracyRim, 1.0));
        painter.setBrush(kAccuracyColour);
        painter.drawEllipse(m_position, m_radius, m_radius);
    }
    if (m_direction) drawDirection(painter);
    const QSizeF size = m_dot.deviceIndependentSize();
    // The dot is centred on the position at its point size.
    painter.drawImage(QRectF(m_position - QPointF(size.width(), size.height()) / 2.0, size), m_dot);
}

void MyLocationLayer::drawDirection(QPainter& painter) const {
    // save and restore keep the translation and rotation off the dot drawn after.
    painter.save();
    painter.translate(m_position);
    // Qt's y axis points down, so positive degrees turn clockwise: 90 turns the wedge from up to
    // right.
    painter.rotate(*m_direction);
    QPainterPath wedge;
    wedge.moveTo(0, -kWedgeReach);
    wedge.lineTo(kWedgeHalfWidth, -kWedgeReach + kWedgeLength);
    wedge.lineTo(-kWedgeHalfWidth, -kWedgeReach + kWedgeLength);
    wedge.closeSubpath();
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(26, 115, 232));
    painter.drawPath(wedge);
    painter.restore();
}

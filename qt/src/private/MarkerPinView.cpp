/*
 * A child widget of the map that draws one marker's pin, turned and faded, with its ground anchor
 * at the widget's centre. The image and anchor setters resize the square widget about its centre.
 * Rotation and opacity only drop the cached turned pixmap. paintEvent rebuilds that pixmap when it
 * is needed, and a PressTracker counts a press only when hitsImage finds it on the image itself.
 */
#include "MarkerPinView.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

#include "PressTracker.h"
#include "QIVMarker.h"

MarkerPinView::MarkerPinView(QWidget* map) : QWidget(map) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* presses =
        new PressTracker(this, QIVMarker::kTapMilliseconds, [this](const QPointF& point) { return hitsImage(point); });
    connect(presses, &PressTracker::tapped, this, &MarkerPinView::tapped);
}

QSizeF MarkerPinView::imageSize() const {
    // A 44 x 64 image at ratio 2 gives 22 x 32 points; a null image gives an empty size.
    return m_image.isNull() ? QSizeF() : QSizeF(m_image.size()) / m_image.devicePixelRatio();
}

void MarkerPinView::setImage(const QImage& image) {
    m_image = image;
    updateSize();
}

void MarkerPinView::setGroundAnchor(const QPointF& anchor) {
    m_groundAnchor = anchor;
    updateSize();
}

void MarkerPinView::setRotation(double degrees) {
    m_rotation = degrees;
    changed();
}

void MarkerPinView::setOpacity(float opacity) {
    m_opacity = opacity;
    changed();
}

QRectF MarkerPinView::imageRect() const {
    const QSizeF size = imageSize();
    // The anchor is a fraction of the image size: the default (0.5, 1.0) on 22 x 32 points gives a
    // rectangle from (-11, -32), so the bottom centre sits at the origin.
    return QRectF(QPointF(-m_groundAnchor.x() * size.width(), -m_groundAnchor.y() * size.height()), size);
}

void MarkerPinView::updateSize() {
    // Room for the image turned any way about its ground anchor.
    const QRectF rect = imageRect();
    // The farthest corner sets the reach: hypot(11, 32) ≈ 33.8, rounded up to 34, gives a side of
    // 70. That square holds the image at any angle.
    double reach = 0.0;
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        reach = std::max(reach, std::hypot(corner.x(), corner.y()));
    }
    const int side = 2 * int(std::ceil(reach)) + 2;
    // The centre is read before the resize, so the widget grows or shrinks about the anchor's
    // current place.
    const QPoint centre = geometry().center();
    resize(side, side);
    move(centre - QPoint(side / 2, side / 2));
    changed();
}

void MarkerPinView::placeAt(const QPointF& point) {
    move(QPoint(int(std::lround(point.x())) - width() / 2, int(std::lround(point.y())) - height() / 2));
}

void MarkerPinView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    // Turned and faded once per change, not on every repaint: a map moves
    // many pins at once.
    const qreal ratio = devicePixelRatioF();
    // Also rebuilt when the widget size or the screen ratio changed, since the pixmap must match
    // size() times the ratio.
    if (m_turned.isNull() || m_turned.size() != size() * ratio) {
        m_turned = QPixmap(size() * ratio);
        m_turned.setDevicePixelRatio(ratio);
        m_turned.fill(Qt::transparent);
        QPainter turning(&m_turned);
        turning.setRenderHint(QPainter::SmoothPixmapTransform);
        turning.setOpacity(m_opacity);
        // The rotation is about the widget centre, which is the ground anchor.
        turning.translate(width() / 2.0, height() / 2.0);
        turning.rotate(m_rotation);
        turning.drawImage(imageRect(), m_image);
    }
    QPainter(this).drawPixmap(0, 0, m_turned);
}

void MarkerPinView::changed() {
    m_turned = QPixmap();
    update();
}

bool MarkerPinView::hitsImage(const QPointF& widgetPoint) const {
    // The inverse turn maps the press into the image's unturned frame, so a press in a corner of
    // the square that the image does not cover is passed to the map.
    QTransform turn;
    turn.rotate(-m_rotation);
    return imageRect().contains(turn.map(widgetPoint - QPointF(width() / 2.0, height() / 2.0)));
}

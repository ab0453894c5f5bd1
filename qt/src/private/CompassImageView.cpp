/*
 * Draws a fixed background and a needle rotated by the angle. Images the application sets take
 * precedence over the loaded set. Its opacity is the alpha property: after a tap the fade
 * animation drives it through setAlpha(), and setAngle() forces it solid once the map turns.
 */
#include "CompassImageView.h"

#include <QPainter>
#include <cmath>

#include "ControlImages.h"

namespace {
// Closer to north than this (degrees) is north.
constexpr double kNorth = 0.01;
}  // namespace

CompassImageView::CompassImageView(QWidget* parent)
    : TappableControl(parent), m_fade(this, "alpha") {
    setFixedSize(ControlImages::kControlSide, ControlImages::kControlSide);
    m_fade.setDuration(kFadeMs);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    connect(this, &TappableControl::tapped, this, &CompassImageView::fadeOut);
    initializeButtonType(1);
}

void CompassImageView::initializeButtonType(int set) {
    const char* const names[kImageCount] = {"compass_bg", "compass_bg_focus", "compass_needle"};
    for (int which = 0; which < kImageCount; ++which) {
        m_fromSet[which] =
            ControlImages::image(QLatin1String(names[which]), set, devicePixelRatioF());
    }
    update();
}

void CompassImageView::setBackgroundImage(const QImage& image) {
    setImage(Background, image);
}

void CompassImageView::setBackgroundFocusImage(const QImage& image) {
    setImage(BackgroundFocus, image);
}

void CompassImageView::setNeedleImage(const QImage& image) {
    setImage(Needle, image);
}

void CompassImageView::setImage(Image which, const QImage& image) {
    m_own[which] = image;
    update();
}

const QImage& CompassImageView::imageOf(Image which) const {
    return m_own[which].isNull() ? m_fromSet[which] : m_own[which];
}

void CompassImageView::setAngle(double degrees) {
    m_angle = degrees;
    // std::remainder folds the angle into -180 .. 180, so 359.995 reads as -0.005 and counts as
    // north. Turning back to north leaves the alpha as it is until the next tap.
    if (std::fabs(std::remainder(degrees, 360.0)) > kNorth) {
        m_fade.stop();
        m_alpha = 1.0;
    }
    update();
}

void CompassImageView::fadeOut() {
    m_fade.stop();
    m_fade.setStartValue(m_alpha);
    m_fade.setEndValue(kRestingAlpha);
    m_fade.start();
}

void CompassImageView::setAlpha(qreal alpha) {
    m_alpha = alpha;
    update();
}

void CompassImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_alpha);
    const QRectF area = rect();
    painter.drawImage(area, imageOf(isPressed() ? BackgroundFocus : Background));
    // Rotates about the centre, so only the needle turns and the background stays put.
    painter.translate(area.center());
    painter.rotate(m_angle);
    painter.translate(-area.center());
    painter.drawImage(area, imageOf(Needle));
}

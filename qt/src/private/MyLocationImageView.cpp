/*
 * The my-location button chooses one of four images each time it paints. The focus images are used
 * while it is pressed or while the map follows, and the on images otherwise. An application image
 * that is not null wins over the image set's one.
 */
#include "MyLocationImageView.h"

#include <QPainter>

#include "ControlImages.h"

MyLocationImageView::MyLocationImageView(QWidget* parent) : TappableControl(parent) {
    setFixedSize(ControlImages::kControlSide, ControlImages::kControlSide);
    // Set 1 is used until initializeButtonType is called with another set.
    initializeButtonType(1);
}

void MyLocationImageView::initializeButtonType(int set) {
    // Loaded at the widget's pixel ratio as it is at this call.
    m_setOn = ControlImages::image(QStringLiteral("btn_gps_on"), set, devicePixelRatioF());
    m_setFocus = ControlImages::image(QStringLiteral("btn_gps_focus"), set, devicePixelRatioF());
    update();
}

void MyLocationImageView::setOnImage(const QImage& image) {
    m_ownOn = image;
    update();
}

void MyLocationImageView::setFocusImage(const QImage& image) {
    m_ownFocus = image;
    update();
}

void MyLocationImageView::setFollowing(bool following) {
    m_following = following;
    update();
}

void MyLocationImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool focus = isPressed() || m_following;
    // The fallback is chosen per state: with only an own on image set, following still shows the
    // set's focus image.
    const QImage& own = focus ? m_ownFocus : m_ownOn;
    painter.drawImage(QRectF(rect()), own.isNull() ? (focus ? m_setFocus : m_setOn) : own);
}

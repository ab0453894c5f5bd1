#ifndef TOLKMAPS_QT_COMPASSIMAGEVIEW_H
#define TOLKMAPS_QT_COMPASSIMAGEVIEW_H

#include <QImage>
#include <QPropertyAnimation>

#include "TappableControl.h"

// The compass: a needle pointing to north on the screen. Half see-through
// while the map faces north, solid once it turns; a tap asks for north
// (tapped) and fades it back.
class CompassImageView : public TappableControl {
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)

public:
    static constexpr qreal kRestingAlpha = 0.5;
    static constexpr int kFadeMs = 500;

    explicit CompassImageView(QWidget* parent);

    // Loads the image set (1 .. 3).
    void initializeButtonType(int set);
    // Replaces one image; a null image takes the set's again.
    void setBackgroundImage(const QImage& image);
    void setBackgroundFocusImage(const QImage& image);
    void setNeedleImage(const QImage& image);

    // Where north is on the screen, degrees clockwise from up. Turned away
    // from north, the compass shows solid.
    void setAngle(double degrees);
    double angle() const { return m_angle; }
    // Back to half see-through, in an ease-out fade.
    void fadeOut();
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum Image { Background, BackgroundFocus, Needle, kImageCount };
    void setImage(Image which, const QImage& image);
    const QImage& imageOf(Image which) const;

    // The application's images, and the set's.
    QImage m_own[kImageCount];
    QImage m_fromSet[kImageCount];
    double m_angle = 0.0;
    qreal m_alpha = kRestingAlpha;
    QPropertyAnimation m_fade;
};

#endif

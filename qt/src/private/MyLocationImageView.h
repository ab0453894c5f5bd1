#ifndef TOLKMAPS_QT_MYLOCATIONIMAGEVIEW_H
#define TOLKMAPS_QT_MYLOCATIONIMAGEVIEW_H

#include <QImage>

#include "TappableControl.h"

// The my-location button: a tap asks the map to follow the device's
// position. It shows its focus image while pressed and while the map
// follows, its on image otherwise.
class MyLocationImageView : public TappableControl {
    Q_OBJECT

public:
    explicit MyLocationImageView(QWidget* parent);

    // Loads the image set (1 .. 3).
    void initializeButtonType(int set);
    // Replace the on or focus image; a null image takes the set's again.
    void setOnImage(const QImage& image);
    void setFocusImage(const QImage& image);
    // The map follows (focus image) or not (on image).
    void setFollowing(bool following);
    bool isFollowing() const { return m_following; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_ownOn, m_ownFocus;
    QImage m_setOn, m_setFocus;
    bool m_following = false;
};

#endif

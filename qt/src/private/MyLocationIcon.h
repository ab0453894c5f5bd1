#ifndef TOLKMAPS_QT_MYLOCATIONICON_H
#define TOLKMAPS_QT_MYLOCATIONICON_H

#include <QImage>

// The image the engine draws at the device's position: the dot and, once
// a heading is known, a wedge pointing up from it that the engine turns to
// the heading. Sizes in points; images carry their device pixel ratio.
// GUI thread.
class MyLocationIcon {
public:
    // The dot: the application's marker or the image set's.
    void setDot(const QImage& dot);
    // Whether the wedge is drawn; answers whether that changed the image.
    bool setPointing(bool pointing);
    // The dot (and the wedge) centred on one square image of `pixelRatio`
    // pixels a point; null without a dot.
    QImage image(qreal pixelRatio) const;

private:
    QImage m_dot;
    bool m_pointing = false;
};

#endif

#ifndef TOLKMAPS_QT_MARKERIMAGES_H
#define TOLKMAPS_QT_MARKERIMAGES_H

#include <QImage>

// The images the kit draws markers with.
class MarkerImages {
public:
    // The pin of a marker without an icon: a red drop with a white dot,
    // 22 x 32 points, its tip at the bottom centre (drawn at twice the
    // resolution).
    static QImage defaultPin();
};

#endif

#ifndef TOLKMAPS_QT_MARKERIMAGES_H
#define TOLKMAPS_QT_MARKERIMAGES_H

#include <QImage>

#include "TolkMapsQtInternalExport.h"

// The images the kit draws markers with.
class TOLKMAPS_QT_INTERNAL_EXPORT MarkerImages {
public:
    // The pin of a marker without an icon: a red drop with a white dot,
    // 22 x 32 points, its tip at the bottom centre (drawn at twice the
    // resolution).
    static QImage defaultPin();
    // A pin image as the pin view draws it: at half its pixel size in
    // points, the density the kit's own pins are drawn at.
    static QImage pinImage(const QImage& icon);
};

#endif

#ifndef TOLKMAPS_QT_CONTROLIMAGES_H
#define TOLKMAPS_QT_CONTROLIMAGES_H

#include <QImage>
#include <QString>

#include "TolkMapsQtInternalExport.h"

// The images of the map's controls and of the position dot, in three
// sets. A PNG in the kit's resource folder (icons/pt<set>/<name>.png)
// replaces the drawn one. Names: compass_bg, compass_bg_focus,
// compass_needle, btn_gps_on, btn_gps_focus, icon_current. GUI thread.
class TOLKMAPS_QT_INTERNAL_EXPORT ControlImages {
public:
    // The side of the compass and of the button, and of the dot (points).
    static constexpr int kControlSide = 40;
    static constexpr int kDotSide = 22;

    // The set a buttonType picks: 1 for 0, 2 for 1, 3 for anything else.
    static int setFor(qint64 buttonType);
    // The image at `scale` device pixels per point; null for an unknown name.
    static QImage image(const QString& name, int set, qreal scale);

private:
    struct Palette;
    static const Palette& palette(int set);
    static QImage canvas(int side, qreal scale);
    static QImage compassBackground(const Palette& colours, bool focus, qreal scale);
    static QImage compassNeedle(const Palette& colours, qreal scale);
    static QImage locationButton(const Palette& colours, bool focus, qreal scale);
    static QImage positionDot(const Palette& colours, qreal scale);
};

#endif

#ifndef TOLKMAPS_QUICK_QUICKMAPSURFACE_H
#define TOLKMAPS_QUICK_QUICKMAPSURFACE_H

#include "MapSurface.h"

class QQuickItem;

// The map controller's surface on a Qt Quick item: the item's size, its
// window's device pixel ratio and screen, and update() on the GUI thread
// whichever thread asks.
class QuickMapSurface : public MapSurface {
public:
    explicit QuickMapSurface(QQuickItem* item) : m_item(item) {}

    QSizeF pointSize() const override;
    double pixelRatio() const override;
    double refreshRate() const override;
    void scheduleFrame() override;

private:
    QQuickItem* m_item;
};

#endif

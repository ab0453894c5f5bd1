#ifndef TOLKMAPS_QT_MAPSURFACE_H
#define TOLKMAPS_QT_MAPSURFACE_H

#include <QSizeF>

// What a front end (the widget, the Qt Quick item) gives the map controller:
// the size it shows the map at and a way to ask for the next frame. The
// controller keeps no toolkit type of its own.
class MapSurface {
public:
    virtual ~MapSurface() = default;

    // The map's size in points and its pixels per point. GUI thread, or the
    // render thread while the GUI thread waits for it (Qt Quick's sync).
    virtual QSizeF pointSize() const = 0;
    virtual double pixelRatio() const = 0;
    // Display refreshes per second; 60 when the screen does not say.
    virtual double refreshRate() const = 0;
    // Draw again at the next display refresh. Any thread.
    virtual void scheduleFrame() = 0;
};

#endif

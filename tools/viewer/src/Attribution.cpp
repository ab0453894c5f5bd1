#include "Attribution.h"

#include "QIVMapView.h"

QString Attribution::text(const QIVMapView& map) {
    // The kit does not list the visible sources' attribution yet; the map
    // view will, and this is where the viewer takes it from.
    (void)map;
    return QString();
}

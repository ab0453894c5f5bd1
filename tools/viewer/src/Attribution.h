#ifndef TOLKMAPS_VIEWER_ATTRIBUTION_H
#define TOLKMAPS_VIEWER_ATTRIBUTION_H

#include <QString>

class QIVMapView;

// The credit line of the data sources a map view shows, as the viewer
// writes it in the map's corner.
class Attribution {
public:
    // Empty while the kit names no source for the view.
    static QString text(const QIVMapView& map);
};

#endif

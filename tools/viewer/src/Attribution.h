#ifndef TOLKMAPS_VIEWER_ATTRIBUTION_H
#define TOLKMAPS_VIEWER_ATTRIBUTION_H

#include <QString>

class QIVMapView;

namespace tolkmaps::viewer {

// The credit line of the data sources a map view shows, as the viewer
// writes it in the map's corner.
class Attribution {
public:
    // The view's credits on one line; empty while the kit names none.
    static QString text(const QIVMapView& map);
};

}  // namespace tolkmaps::viewer

#endif

#ifndef TOLKMAPS_QT_QIVMAPVIEWDELEGATE_H
#define TOLKMAPS_QT_QIVMAPVIEWDELEGATE_H

#include "TolkMapsQtExport.h"

class QIVMapView;
class QIVMarker;
class QWidget;

/// The callbacks of a map view that answer something. Everything the view
/// only reports arrives as its signals; an application that needs an answer
/// implements this and hands it to QIVMapView::setDelegate. GUI thread.
class TOLKMAPS_QT_EXPORT QIVMapViewDelegate {
public:
    virtual ~QIVMapViewDelegate() = default;

    /// The view to show as the info window of `marker` when it becomes
    /// selected; null keeps the standard one. The map view takes ownership.
    virtual QWidget* markerInfoWindow(QIVMapView* mapView, QIVMarker* marker) {
        (void)mapView;
        (void)marker;
        return nullptr;
    }
};

#endif

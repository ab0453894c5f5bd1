#ifndef TOLKMAPS_QT_OVERLAYBRIDGE_H
#define TOLKMAPS_QT_OVERLAYBRIDGE_H

#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>

class QIVMapView;
class QIVMarker;
class QIVOverlay;
namespace qiv {
class VeltarEngine;
}

// The overlays a map view shows, by id, and their engine objects. It puts
// every attached overlay into the view's engine, again whenever the engine
// is made anew, turns taps into the overlays hit, and keeps the markers in
// place and one of them selected. Entries are guarded pointers that an
// overlay removes when it goes. GUI thread.
class OverlayBridge {
public:
    explicit OverlayBridge(QIVMapView* view);

    // The bridge of a map view.
    static OverlayBridge& of(QIVMapView* view);

    void attach(QIVOverlay* overlay);
    void detach(QIVOverlay* overlay);
    // Takes every overlay off the map (the map view is going).
    void releaseAll();
    // An overlay being destroyed: its engine object goes by id.
    void forget(QIVOverlay* overlay);
    // Runs `change` on the engine when the overlay is attached and there is
    // an engine, and asks for a frame.
    void update(QIVOverlay* overlay, const std::function<void(qiv::VeltarEngine&)>& change);

    // The view's engine was made (after start-up or a context loss): every
    // attached overlay is put into it.
    void engineCreated();
    // The visible, tappable overlays within the tap tolerance of a view
    // point, in the engine's order of kinds and ids.
    QList<QIVOverlay*> overlaysAt(const QPointF& point) const;

    // Markers: placed after every drawn frame; one selected at a time.
    void placeMarkers();
    QIVMarker* selectedMarker() const;
    void selectMarker(QIVMarker* marker);
    QList<QIVMarker*> markers() const;

private:
    qiv::VeltarEngine* engine() const;

    QIVMapView* m_view;
    QMap<QString, QPointer<QIVOverlay>> m_overlays;
    QList<QPointer<QIVMarker>> m_markers;
    QPointer<QIVMarker> m_selected;
};

#endif

#ifndef TOLKMAPS_QT_OVERLAYBRIDGE_H
#define TOLKMAPS_QT_OVERLAYBRIDGE_H

#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "TolkMapsQtInternalExport.h"

class MapController;
class QIVMapView;
class QIVMarker;
class QIVOverlay;
namespace qiv {
class VeltarEngine;
}

// The overlays a map shows, by id, and their engine objects; one per map
// controller, so the widget and the Qt Quick item share it. It puts every
// attached overlay into the map's engine, again whenever the engine is
// made anew, turns taps into the overlays hit, and keeps the widget's
// markers in place and one of them selected. Entries are guarded pointers
// that an overlay removes when it goes. GUI thread, but for
// applyDeferredChanges and engineCreated.
class TOLKMAPS_QT_INTERNAL_EXPORT OverlayBridge {
public:
    explicit OverlayBridge(MapController* map);
    // Takes every overlay off the map.
    ~OverlayBridge();

    // The bridge of a map view.
    static OverlayBridge& of(QIVMapView* view);
    // Puts `overlay` on `bridge` (null: on none), off the one it was on.
    static void place(QIVOverlay* overlay, OverlayBridge* bridge);

    // Engine changes wait for applyDeferredChanges instead of running at
    // once: for a front end whose engine lives on a render thread.
    void deferEngineChanges() { m_deferred = true; }
    // Runs the changes waiting, oldest first. Render thread, with the GUI
    // thread waiting (Qt Quick's sync).
    void applyDeferredChanges();

    // Takes every overlay off the map (the map view is going).
    void releaseAll();
    // An overlay being destroyed: its engine object goes by id.
    void forget(QIVOverlay* overlay);
    // Runs `change` on the engine when the overlay is attached and there is
    // an engine, and asks for a frame.
    void update(QIVOverlay* overlay, const std::function<void(qiv::VeltarEngine&)>& change);

    // The map's engine was made (after start-up or a context loss): every
    // attached overlay is put into it. Where the engine is made, with the
    // GUI thread waiting or being it.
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
    using EngineChange = std::function<void(qiv::VeltarEngine&)>;

    void attach(QIVOverlay* overlay);
    void detach(QIVOverlay* overlay);
    // Runs `change` on the engine, at once or deferred, and asks for a frame.
    void change(EngineChange change);
    qiv::VeltarEngine* engine() const;

    MapController* m_map;
    QMap<QString, QPointer<QIVOverlay>> m_overlays;
    QList<QPointer<QIVMarker>> m_markers;
    QPointer<QIVMarker> m_selected;
    bool m_deferred = false;
    // GUI thread writes, render thread reads while the GUI thread waits.
    std::vector<EngineChange> m_waiting;
};

#endif

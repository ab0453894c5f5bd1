/*
 * Keeps the overlays of one map controller by object id and sends every engine edit through
 * change(), which runs it at once on the current engine or, once deferred, queues it until
 * applyDeferredChanges runs the queue. place() moves an overlay between bridges: detach queues its
 * removal and drops it from the maps, attach records it (markers also in their own list) and
 * queues its addition. engineCreated puts every live overlay into a new engine and drops the
 * queue. overlaysAt maps a view point to engine object ids and back to overlays.
 */
#include "OverlayBridge.h"

#include "MapController.h"
#include "QIVMapView.h"
#include "QIVMapViewPrivate.h"
#include "QIVMarker.h"
#include "QIVOverlay.h"
#include "QIVOverlayPrivate.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

namespace {
// How far from a tap an object still counts as tapped, in pixels.
constexpr double kTapTolerancePixels = 50.0;

// Removes the object of `id` whatever its kind.
void removeById(qiv::VeltarEngine& engine, const std::string& id) {
    qiv::UserDataController& objects = engine.getUserDataController();
    objects.removePolyline(id);
    objects.removePolygon(id);
    objects.removeCircle(id);
    objects.removeGroundOverlay(id);
    objects.removeLabel(id);
}
}  // namespace

OverlayBridge::OverlayBridge(MapController* map) : m_map(map) {}

OverlayBridge::~OverlayBridge() { releaseAll(); }

// Dereferences the view's private part, so both must exist.
OverlayBridge& OverlayBridge::of(QIVMapView* view) { return *view->d->m_overlays; }

void OverlayBridge::place(QIVOverlay* overlay, OverlayBridge* bridge) {
    // Detaching first keeps an overlay in at most one bridge; placing it on its own bridge again
    // queues a removal and then an addition.
    if (overlay->d->m_bridge) overlay->d->m_bridge->detach(overlay);
    overlay->d->m_bridge = bridge;
    if (bridge) bridge->attach(overlay);
}

qiv::VeltarEngine* OverlayBridge::engine() const { return m_map->engine(); }

void OverlayBridge::change(EngineChange change) {
    // A deferred change is kept even with no engine; an immediate one without an engine is
    // dropped. A frame is requested either way.
    if (m_deferred) {
        m_waiting.push_back(std::move(change));
    } else if (qiv::VeltarEngine* map = engine()) {
        change(*map);
    }
    m_map->requestFrame();
}

void OverlayBridge::applyDeferredChanges() {
    qiv::VeltarEngine* map = engine();
    std::vector<EngineChange> waiting;
    // Swapping empties the queue before anything runs, so without an engine the waiting changes
    // are dropped.
    waiting.swap(m_waiting);
    if (!map) return;
    for (const EngineChange& change : waiting) change(*map);
}

void OverlayBridge::attach(QIVOverlay* overlay) {
    // An entry with the same id is replaced.
    m_overlays.insert(overlay->objectID(), overlay);
    // The check keeps a marker listed once when it is attached again.
    if (auto* marker = qobject_cast<QIVMarker*>(overlay); marker && !m_markers.contains(marker)) {
        m_markers.append(marker);
    }
    // The guarded pointer skips the addition if the overlay is destroyed before a deferred change
    // runs.
    change([overlay = QPointer<QIVOverlay>(overlay)](qiv::VeltarEngine& map) {
        if (overlay) overlay->addToEngine(map);
    });
}

void OverlayBridge::detach(QIVOverlay* overlay) {
    if (m_deferred) {
        // The overlay may be gone when the change runs: it goes by id.
        change([id = overlay->objectID().toStdString()](qiv::VeltarEngine& map) { removeById(map, id); });
    } else {
        // Run at once, while the overlay is still alive.
        change([overlay](qiv::VeltarEngine& map) { overlay->removeFromEngine(map); });
    }
    m_overlays.remove(overlay->objectID());
    // For an overlay that is no marker the cast gives null, which removes the entries of destroyed
    // markers.
    m_markers.removeAll(qobject_cast<QIVMarker*>(overlay));
    if (m_selected == overlay) m_selected = nullptr;
}

void OverlayBridge::releaseAll() {
    // Iterates over a copy: setMap and place detach, which removes entries from m_overlays during
    // the loop.
    for (const QPointer<QIVOverlay>& overlay : QMap<QString, QPointer<QIVOverlay>>(m_overlays)) {
        if (!overlay) continue;
        if (overlay->map()) {
            overlay->setMap(nullptr);
        } else {
            place(overlay, nullptr);
        }
    }
}

void OverlayBridge::forget(QIVOverlay* overlay) {
    m_overlays.remove(overlay->objectID());
    // Also drops destroyed markers; the match compares QObject addresses, so `overlay` needs no
    // cast.
    m_markers.removeIf([overlay](const QPointer<QIVMarker>& marker) {
        return !marker || static_cast<QObject*>(marker.data()) == overlay;
    });
    // The id is copied into the change, which therefore never touches the overlay; it runs even
    // for an overlay not in m_overlays.
    change([id = overlay->objectID().toStdString()](qiv::VeltarEngine& map) { removeById(map, id); });
}

void OverlayBridge::update(QIVOverlay* overlay, const std::function<void(qiv::VeltarEngine&)>& change) {
    // Changes for overlays not attached here are ignored, and no frame is requested.
    if (!m_overlays.contains(overlay->objectID())) return;
    if (!m_deferred) {
        this->change(change);
        return;
    }
    // Deferred, the change is skipped if the overlay is gone by the time it runs.
    this->change([overlay = QPointer<QIVOverlay>(overlay), change](qiv::VeltarEngine& map) {
        if (overlay) change(map);
    });
}

void OverlayBridge::engineCreated() {
    qiv::VeltarEngine* map = engine();
    if (!map) return;
    // The new engine takes every overlay as it is now: nothing waits.
    m_waiting.clear();
    for (const QPointer<QIVOverlay>& overlay : m_overlays) {
        if (overlay) overlay->addToEngine(*map);
    }
}

QList<QIVOverlay*> OverlayBridge::overlaysAt(const QPointF& point) const {
    QList<QIVOverlay*> hits;
    qiv::VeltarEngine* map = engine();
    if (!map) return hits;
    // View points become device pixels: (100, 50) at ratio 2 is (200, 100); fractions are
    // truncated.
    const qreal scale = m_map->pixelRatio();
    const qiv::LatLng coordinate = map->screen2LatLng(qiv::Point(int(point.x() * scale), int(point.y() * scale)));
    for (const std::string& id : map->getUserObjectID(coordinate, kTapTolerancePixels)) {
        // Ids not attached to this bridge give null and are skipped.
        QIVOverlay* overlay = m_overlays.value(QString::fromStdString(id));
        // Hidden overlays cannot be seen, so they cannot be tapped.
        if (overlay && overlay->isVisible() && overlay->isTappable()) hits.append(overlay);
    }
    return hits;
}

void OverlayBridge::placeMarkers() {
    for (const QPointer<QIVMarker>& marker : m_markers) {
        if (marker) marker->updateDrawPoint();
    }
}

QIVMarker* OverlayBridge::selectedMarker() const { return m_selected; }

// Clears the selecting flag on every other live marker; a null marker leaves none selected.
void OverlayBridge::selectMarker(QIVMarker* marker) {
    m_selected = marker;
    for (const QPointer<QIVMarker>& other : m_markers) {
        if (other && other != marker) other->setSelecting(false);
    }
    if (marker) marker->becomeSelected();
}

// Destroyed markers are left out.
QList<QIVMarker*> OverlayBridge::markers() const {
    QList<QIVMarker*> listed;
    for (const QPointer<QIVMarker>& marker : m_markers) {
        if (marker) listed.append(marker);
    }
    return listed;
}

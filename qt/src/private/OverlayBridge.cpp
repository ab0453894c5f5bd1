#include "OverlayBridge.h"

#include "QIVMapView.h"
#include "QIVMapViewPrivate.h"
#include "QIVMarker.h"
#include "QIVOverlay.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

namespace {
// How far from a tap an object still counts as tapped, in pixels.
constexpr double kTapTolerancePixels = 50.0;
}  // namespace

OverlayBridge::OverlayBridge(QIVMapView* view) : m_view(view) {}

OverlayBridge& OverlayBridge::of(QIVMapView* view) { return *view->d->m_overlays; }

qiv::VeltarEngine* OverlayBridge::engine() const { return m_view->d->engine(); }

void OverlayBridge::attach(QIVOverlay* overlay) {
    m_overlays.insert(overlay->objectID(), overlay);
    if (auto* marker = qobject_cast<QIVMarker*>(overlay); marker && !m_markers.contains(marker)) {
        m_markers.append(marker);
    }
    if (qiv::VeltarEngine* map = engine()) overlay->addToEngine(*map);
    m_view->update();
}

void OverlayBridge::detach(QIVOverlay* overlay) {
    if (qiv::VeltarEngine* map = engine()) overlay->removeFromEngine(*map);
    m_overlays.remove(overlay->objectID());
    m_markers.removeAll(qobject_cast<QIVMarker*>(overlay));
    if (m_selected == overlay) m_selected = nullptr;
    m_view->update();
}

void OverlayBridge::releaseAll() {
    for (const QPointer<QIVOverlay>& overlay : QMap<QString, QPointer<QIVOverlay>>(m_overlays)) {
        if (overlay) overlay->setMap(nullptr);
    }
}

void OverlayBridge::forget(QIVOverlay* overlay) {
    m_overlays.remove(overlay->objectID());
    m_markers.removeIf([overlay](const QPointer<QIVMarker>& marker) {
        return !marker || static_cast<QObject*>(marker.data()) == overlay;
    });
    if (qiv::VeltarEngine* map = engine()) {
        qiv::UserDataController& objects = map->getUserDataController();
        const std::string id = overlay->objectID().toStdString();
        objects.removePolyline(id);
        objects.removePolygon(id);
        objects.removeCircle(id);
        objects.removeGroundOverlay(id);
        objects.removeLabel(id);
    }
    m_view->update();
}

void OverlayBridge::update(QIVOverlay* overlay, const std::function<void(qiv::VeltarEngine&)>& change) {
    if (!m_overlays.contains(overlay->objectID())) return;
    if (qiv::VeltarEngine* map = engine()) change(*map);
    m_view->update();
}

void OverlayBridge::engineCreated() {
    qiv::VeltarEngine* map = engine();
    if (!map) return;
    for (const QPointer<QIVOverlay>& overlay : m_overlays) {
        if (overlay) overlay->addToEngine(*map);
    }
}

QList<QIVOverlay*> OverlayBridge::overlaysAt(const QPointF& point) const {
    QList<QIVOverlay*> hits;
    qiv::VeltarEngine* map = engine();
    if (!map) return hits;
    const qreal scale = m_view->devicePixelRatioF();
    const qiv::LatLng coordinate = map->screen2LatLng(qiv::Point(int(point.x() * scale), int(point.y() * scale)));
    for (const std::string& id : map->getUserObjectID(coordinate, kTapTolerancePixels)) {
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

void OverlayBridge::selectMarker(QIVMarker* marker) {
    m_selected = marker;
    for (const QPointer<QIVMarker>& other : m_markers) {
        if (other && other != marker) other->setSelecting(false);
    }
    if (marker) marker->becomeSelected();
}

QList<QIVMarker*> OverlayBridge::markers() const {
    QList<QIVMarker*> listed;
    for (const QPointer<QIVMarker>& marker : m_markers) {
        if (marker) listed.append(marker);
    }
    return listed;
}

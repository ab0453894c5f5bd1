/*
 * Connects a QML overlay item to a view-layer overlay that the item owns, placing that overlay on
 * the controller of the map that is the item's parent. Placement happens once the component is
 * complete and again on each reparenting. The item's visibility is mirrored onto the overlay. The
 * shared properties pass straight through, and their notifications are relayed from the overlay.
 */
#include "QuickMapOverlay.h"

#include "MapController.h"
#include "OverlayBridge.h"
#include "QIVOverlay.h"
#include "QIVQuickMapView.h"

QuickMapOverlay::QuickMapOverlay(QIVOverlay* overlay, QQuickItem* parent)
    : QQuickItem(parent), m_overlay(overlay) {
    // Taking the overlay as a QObject child ties its lifetime to the item and lets itemOf() find
    // the item from the overlay.
    m_overlay->setParent(this);
    connect(m_overlay, &QIVOverlay::titleChanged, this, &QuickMapOverlay::titleChanged);
    connect(m_overlay, &QIVOverlay::tappableChanged, this, &QuickMapOverlay::tappableChanged);
    connect(m_overlay, &QIVOverlay::zIndexChanged, this, &QuickMapOverlay::zIndexChanged);
}

// The overlay, a child, goes with the item and leaves its map then.
QuickMapOverlay::~QuickMapOverlay() = default;

QuickMapOverlay* QuickMapOverlay::itemOf(QIVOverlay* overlay) {
    // Returns null for a null overlay and for an overlay whose parent is not one of these items.
    return overlay ? qobject_cast<QuickMapOverlay*>(overlay->parent()) : nullptr;
}

void QuickMapOverlay::componentComplete() {
    QQuickItem::componentComplete();
    // Placement waits until QML has set all of the overlay's properties.
    followMap();
}

void QuickMapOverlay::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Only visibility is passed on; the item's geometry is ignored.
    if (change == ItemVisibleHasChanged) m_overlay->setVisible(value.boolValue);
    if (change == ItemParentHasChanged && isComponentComplete()) followMap();
}

void QuickMapOverlay::followMap() {
    auto* map = qobject_cast<QIVQuickMapView*>(parentItem());
    // A parent that is not a map view passes null, which takes the overlay off any map.
    OverlayBridge::place(m_overlay, map ? &map->controller().overlays() : nullptr);
}

QString QuickMapOverlay::title() const { return m_overlay->title(); }

void QuickMapOverlay::setTitle(const QString& title) { m_overlay->setTitle(title); }

bool QuickMapOverlay::isTappable() const { return m_overlay->isTappable(); }

void QuickMapOverlay::setTappable(bool tappable) { m_overlay->setTappable(tappable); }

// The overlay's z-index is narrowed to int for QML.
int QuickMapOverlay::zIndex() const { return int(m_overlay->zIndex()); }

void QuickMapOverlay::setZIndex(int zIndex) { m_overlay->setZIndex(zIndex); }

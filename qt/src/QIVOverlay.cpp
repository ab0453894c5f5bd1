/*
 * Keeps the properties shared by every overlay and passes changes to the engine of the map showing
 * the overlay, through OverlayBridge. setMap records the map, has the bridge place the overlay
 * with the new map's bridge (or with none for null), then calls the subclass's mapChanged hook.
 * The visible and zIndex setters reach the engine only while a bridge is set; title and tappable
 * are only stored and signalled.
 */
#include "QIVOverlay.h"

#include <QUuid>

#include "OverlayBridge.h"
#include "QIVOverlayPrivate.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

// Each overlay gets a fresh UUID, without braces, as its object id; engineId passes it to the
// engine.
QIVOverlay::QIVOverlay(QObject* parent)
    : QObject(parent),
      d(std::make_unique<QIVOverlayPrivate>(QUuid::createUuid().toString(QUuid::WithoutBraces))) {}

QIVOverlay::~QIVOverlay() {
    // Subclass parts are gone: the bridge only drops the engine object by id.
    if (d->m_bridge) d->m_bridge->forget(this);
}

QString QIVOverlay::objectID() const { return d->m_objectID; }

QString QIVOverlay::title() const { return d->m_title; }

void QIVOverlay::setTitle(const QString& title) {
    if (title == d->m_title) return;
    d->m_title = title;
    emit titleChanged(title);
}

QIVMapView* QIVOverlay::map() const { return d->m_map; }

void QIVOverlay::setMap(QIVMapView* map) {
    // previous is read before the overwrite so mapChanged can still reach the old map. There is no
    // early return here, so setting the same map again places the overlay again and still calls
    // mapChanged.
    QIVMapView* previous = d->m_map;
    d->m_map = map;
    OverlayBridge::place(this, map ? &OverlayBridge::of(map) : nullptr);
    mapChanged(previous);
}

bool QIVOverlay::isTappable() const { return d->m_tappable; }

void QIVOverlay::setTappable(bool tappable) {
    if (tappable == d->m_tappable) return;
    d->m_tappable = tappable;
    emit tappableChanged(tappable);
}

bool QIVOverlay::isVisible() const { return d->m_visible; }

void QIVOverlay::setVisible(bool visible) {
    if (visible == d->m_visible) return;
    d->m_visible = visible;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserVisible(engineId(), d->m_visible);
    });
    emit visibleChanged(visible);
}

qint64 QIVOverlay::zIndex() const { return d->m_zIndex; }

void QIVOverlay::setZIndex(qint64 zIndex) {
    if (zIndex == d->m_zIndex) return;
    d->m_zIndex = zIndex;
    updateEngine([this](qiv::VeltarEngine& engine) {
        // The engine takes a float z-index, so very large qint64 values lose precision.
        engine.getUserDataController().setUserZIndex(engineId(), float(d->m_zIndex));
    });
    emit zIndexChanged(zIndex);
}

void QIVOverlay::updateEngine(const std::function<void(qiv::VeltarEngine&)>& change) {
    // With no bridge (off any map) the change is dropped. The value is still kept in d, for
    // addToEngine to send when the overlay is placed.
    if (d->m_bridge) d->m_bridge->update(this, change);
}

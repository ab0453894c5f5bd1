#include "QIVOverlay.h"

#include <QUuid>

#include "OverlayBridge.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

QIVOverlay::QIVOverlay(QObject* parent)
    : QObject(parent), m_objectID(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QIVOverlay::~QIVOverlay() {
    // Subclass parts are gone: the bridge only drops the engine object by id.
    if (m_map) OverlayBridge::of(m_map).forget(this);
}

void QIVOverlay::setTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    emit titleChanged(title);
}

void QIVOverlay::setMap(QIVMapView* map) {
    QIVMapView* previous = m_map;
    if (previous) OverlayBridge::of(previous).detach(this);
    m_map = map;
    if (map) OverlayBridge::of(map).attach(this);
    mapChanged(previous);
}

void QIVOverlay::setTappable(bool tappable) {
    if (tappable == m_tappable) return;
    m_tappable = tappable;
    emit tappableChanged(tappable);
}

void QIVOverlay::setVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserVisible(engineId(), m_visible);
    });
    emit visibleChanged(visible);
}

void QIVOverlay::setZIndex(qint64 zIndex) {
    if (zIndex == m_zIndex) return;
    m_zIndex = zIndex;
    updateEngine([this](qiv::VeltarEngine& engine) {
        engine.getUserDataController().setUserZIndex(engineId(), float(m_zIndex));
    });
    emit zIndexChanged(zIndex);
}

void QIVOverlay::updateEngine(const std::function<void(qiv::VeltarEngine&)>& change) {
    if (m_map) OverlayBridge::of(m_map).update(this, change);
}

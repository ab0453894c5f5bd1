#include "QuickMapSurface.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

QSizeF QuickMapSurface::pointSize() const { return m_item->size(); }

double QuickMapSurface::pixelRatio() const {
    const QQuickWindow* window = m_item->window();
    return window ? window->effectiveDevicePixelRatio() : 1.0;
}

double QuickMapSurface::refreshRate() const {
    const QQuickWindow* window = m_item->window();
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
}

void QuickMapSurface::scheduleFrame() {
    // Called from the render thread while the GUI thread waits (the
    // renderer's sync): update() must run on the GUI thread, so it queues.
    QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::AutoConnection);
}

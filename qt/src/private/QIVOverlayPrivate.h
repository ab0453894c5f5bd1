#ifndef TOLKMAPS_QT_QIVOVERLAYPRIVATE_H
#define TOLKMAPS_QT_QIVOVERLAYPRIVATE_H

#include <QPointer>
#include <QString>

#include "QIVMapView.h"

class OverlayBridge;

// The state of a QIVOverlay, common to every kind of overlay.
class QIVOverlayPrivate {
public:
    explicit QIVOverlayPrivate(const QString& objectID) : m_objectID(objectID) {}

    const QString m_objectID;
    QString m_title;
    QPointer<QIVMapView> m_map;
    // Where the overlay is shown: its map view's bridge, or a Qt Quick
    // map's; it clears this when it lets the overlay go.
    OverlayBridge* m_bridge = nullptr;
    bool m_tappable = true;
    bool m_visible = true;
    qint64 m_zIndex = 1;
};

#endif

#ifndef TOLKMAPS_QT_QIVOVERLAYPRIVATE_H
#define TOLKMAPS_QT_QIVOVERLAYPRIVATE_H

#include <QPointer>
#include <QString>

#include "QIVMapView.h"

// The state of a QIVOverlay, common to every kind of overlay.
class QIVOverlayPrivate {
public:
    explicit QIVOverlayPrivate(const QString& objectID) : m_objectID(objectID) {}

    const QString m_objectID;
    QString m_title;
    QPointer<QIVMapView> m_map;
    bool m_tappable = true;
    bool m_visible = true;
    qint64 m_zIndex = 1;
};

#endif

/*
 * Holds a label's values with its defaults; the colours all start as m_textColor, a transparent
 * white.
 */
#ifndef TOLKMAPS_QT_QIVLABELPRIVATE_H
#define TOLKMAPS_QT_QIVLABELPRIVATE_H

#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include "QIVLabel.h"

// The state of a QIVLabel: its place, text, style and icons.
class QIVLabelPrivate {
public:
    QGeoCoordinate m_anchor;
    QString m_text;
    double m_textSize = 10.0;
    QColor m_textColor = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.0f);
    // Copies m_textColor, which is declared and so initialised first; moving fields above it would
    // read it uninitialised.
    QColor m_backgroundColor = m_textColor;
    QColor m_strokeColor = m_textColor;
    double m_strokeWidth = 0.0;
    QColor m_edgeColor = m_textColor;
    double m_edgeWidth = 0.0;
    double m_cornerSize = 0.0;
    QPointF m_backgroundPadding;
    double m_bearing = 0.0;
    qint64 m_textPosition = QIVLabel::Bottom;
    qint64 m_textDirection = 0;
    QList<QImage> m_icons;
    bool m_force = false;
};

#endif

/*
 * Declares the QML MapPolygon type: an area with holes, whose colours and outline width live in a
 * QIVPolygon held by the QuickMapOverlay base. Coordinates cross to QML as QVariantLists, so
 * bindings can use plain script arrays. Each property's parameterless NOTIFY signal is relayed
 * from the polygon, whichever side made the change.
 */
#ifndef TOLKMAPS_QUICK_QUICKMAPPOLYGON_H
#define TOLKMAPS_QUICK_QUICKMAPPOLYGON_H

#include <QColor>
#include <QVariantList>

#include "QuickMapOverlay.h"

class QIVPolygon;

/// `MapPolygon`: the area inside `path` (a list of coordinates) less its
/// `holes` (a list of such lists) on its MapView, filled and outlined.
/// GUI thread.
class QuickMapPolygon : public QuickMapOverlay {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapPolygon)
    Q_PROPERTY(QVariantList path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QVariantList holes READ holes WRITE setHoles NOTIFY holesChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit QuickMapPolygon(QQuickItem* parent = nullptr);

    QVariantList path() const;
    void setPath(const QVariantList& path);
    QVariantList holes() const;
    void setHoles(const QVariantList& holes);
    QColor fillColor() const;
    void setFillColor(const QColor& color);
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    double strokeWidth() const;
    void setStrokeWidth(double width);

signals:
    void pathChanged();
    void holesChanged();
    void fillColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    // The base's overlay cast to the polygon type. It is private, so QML sees only the list-valued
    // properties, never the polygon itself.
    QIVPolygon* polygon() const;
};

#endif

/*
 * Declares the QML MapPolyline type, whose path, colour and width are stored in the QIVPolyline
 * owned by its QuickMapOverlay base. Its NOTIFY signals carry no value; QML rereads the property
 * through the getter.
 */
#ifndef TOLKMAPS_QUICK_QUICKMAPPOLYLINE_H
#define TOLKMAPS_QUICK_QUICKMAPPOLYLINE_H

#include <QColor>
#include <QVariantList>

#include "QuickMapOverlay.h"

class QIVPolyline;

/// `MapPolyline`: a line through `path` (a list of coordinates) on its
/// MapView, `strokeWidth` points wide. GUI thread.
class QuickMapPolyline : public QuickMapOverlay {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapPolyline)
    Q_PROPERTY(QVariantList path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    explicit QuickMapPolyline(QQuickItem* parent = nullptr);

    QVariantList path() const;
    void setPath(const QVariantList& path);
    QColor strokeColor() const;
    void setStrokeColor(const QColor& color);
    double strokeWidth() const;
    void setStrokeWidth(double width);

signals:
    void pathChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    // The base's overlay seen as the polyline type, used by every getter and setter.
    QIVPolyline* line() const;
};

#endif

#ifndef TOLKMAPS_QUICK_QUICKMAPMARKER_H
#define TOLKMAPS_QUICK_QUICKMAPMARKER_H

#include <QGeoCoordinate>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QIVQuickMapView;

/// `MapMarker`: a pin at `coordinate` on the MapView it is a child of (also
/// from a Repeater). The pin is a Qt Quick item over the map, its tip on
/// the coordinate, placed again whenever the camera moves; a tap on it
/// selects it and emits clicked(), and the map does not see that tap. The
/// selected marker shows its `infoWindow`, any item of the application's,
/// centred above the pin. GUI thread.
class QuickMapMarker : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapMarker)
    Q_PROPERTY(QGeoCoordinate coordinate READ coordinate WRITE setCoordinate NOTIFY coordinateChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString snippet READ snippet WRITE setSnippet NOTIFY snippetChanged)
    Q_PROPERTY(QQuickItem* infoWindow READ infoWindow WRITE setInfoWindow NOTIFY infoWindowChanged)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)

public:
    explicit QuickMapMarker(QQuickItem* parent = nullptr);

    QGeoCoordinate coordinate() const { return m_coordinate; }
    void setCoordinate(const QGeoCoordinate& coordinate);
    ///@{
    /// Texts of the application's for its info window. Default: empty.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString snippet() const { return m_snippet; }
    void setSnippet(const QString& snippet);
    ///@}
    /// The item shown above the pin while the marker is selected; the
    /// marker becomes its visual parent. Null: none.
    QQuickItem* infoWindow() const { return m_infoWindow; }
    void setInfoWindow(QQuickItem* infoWindow);
    /// Whether the marker is its map's selected one (at most one is).
    bool isSelected() const;
    void setSelected(bool selected);

    void paint(QPainter* painter) override;
    /// Puts the pin's tip on `point` (map item points); a null point hides it.
    void placeAt(const QPointF& point);
    /// The map made this marker selected or not: its info window follows.
    void selectionChanged();

signals:
    void coordinateChanged();
    void titleChanged();
    void snippetChanged();
    void infoWindowChanged();
    void selectedChanged();
    /// The user tapped the pin.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QIVQuickMapView* map() const;
    void placeOnMap();
    void layoutInfoWindow();

    QImage m_pin;
    QGeoCoordinate m_coordinate;
    QString m_title;
    QString m_snippet;
    QPointer<QQuickItem> m_infoWindow;
    bool m_selectOnMap = false;
};

#endif

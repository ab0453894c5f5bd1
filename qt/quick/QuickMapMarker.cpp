/*
 * Shows a pin item above a map view that is its direct parent, keeping the pin's tip on the
 * marker's coordinate. It is placed once QML has set its properties, and again when it is
 * reparented or its coordinate changes. Selection is stored on the map, not on the marker. A
 * selection requested before the marker has a map is held in m_selectOnMap and applied by
 * placeOnMap(). The info window is reparented to the pin and shown only while the marker is
 * selected.
 */
#include "QuickMapMarker.h"

#include <QPainter>

#include "MarkerImages.h"
#include "QIVQuickMapView.h"

QuickMapMarker::QuickMapMarker(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_pin(MarkerImages::defaultPin()) {
    // The kit's pin is drawn at twice the resolution of its points.
    setImplicitSize(m_pin.width() / 2.0, m_pin.height() / 2.0);
    // implicitWidth()/implicitHeight() only declare a preferred size; setSize() makes the item
    // actually that big.
    setSize(QSizeF(implicitWidth(), implicitHeight()));
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

// Only a direct parent counts; a marker nested inside another item has no map.
QIVQuickMapView* QuickMapMarker::map() const { return qobject_cast<QIVQuickMapView*>(parentItem()); }

void QuickMapMarker::componentComplete() {
    // Placement waits until QML has set the coordinate, so the pin is not first placed at an
    // invalid coordinate.
    QQuickPaintedItem::componentComplete();
    placeOnMap();
}

void QuickMapMarker::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Handles reparenting after creation, as a Repeater does.
    if (change == ItemParentHasChanged && isComponentComplete()) placeOnMap();
}

void QuickMapMarker::placeOnMap() {
    QIVQuickMapView* view = map();
    if (!view) return;
    placeAt(view->pointForCoordinate(m_coordinate));
    // Applies a selection that was requested before the marker had a map.
    if (m_selectOnMap) setSelected(true);
}

void QuickMapMarker::setCoordinate(const QGeoCoordinate& coordinate) {
    // Setting the same coordinate returns early, without moving the pin or emitting a signal.
    if (coordinate == m_coordinate) return;
    m_coordinate = coordinate;
    placeOnMap();
    emit coordinateChanged();
}

void QuickMapMarker::setTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    emit titleChanged();
}

void QuickMapMarker::setSnippet(const QString& snippet) {
    if (snippet == m_snippet) return;
    m_snippet = snippet;
    emit snippetChanged();
}

void QuickMapMarker::setInfoWindow(QQuickItem* infoWindow) {
    if (infoWindow == m_infoWindow) return;
    if (m_infoWindow) {
        // The old info window is unhooked and hidden but stays alive; it belongs to the
        // application.
        disconnect(m_infoWindow, nullptr, this, nullptr);
        m_infoWindow->setVisible(false);
    }
    m_infoWindow = infoWindow;
    if (m_infoWindow) {
        // As a child of the marker, the info window moves with the pin.
        m_infoWindow->setParentItem(this);
        connect(m_infoWindow, &QQuickItem::widthChanged, this, &QuickMapMarker::layoutInfoWindow);
        connect(m_infoWindow, &QQuickItem::heightChanged, this, &QuickMapMarker::layoutInfoWindow);
    }
    layoutInfoWindow();
    emit infoWindowChanged();
}

bool QuickMapMarker::isSelected() const {
    const QIVQuickMapView* view = map();
    // At most one marker is selected, because the map holds a single selected marker.
    return view && view->selectedMarker() == this;
}

void QuickMapMarker::setSelected(bool selected) {
    QIVQuickMapView* view = map();
    // Set in QML before the marker is on its map: it selects itself there.
    m_selectOnMap = selected && !view;
    if (!view || selected == isSelected()) return;
    view->setSelectedMarker(selected ? this : nullptr);
}

void QuickMapMarker::selectionChanged() {
    layoutInfoWindow();
    emit selectedChanged();
}

void QuickMapMarker::layoutInfoWindow() {
    if (!m_infoWindow) return;
    // Centred above the pin: with a pin 20 wide and a window 100 by 40, the window's position is
    // (-40, -40).
    m_infoWindow->setPosition(QPointF((width() - m_infoWindow->width()) / 2.0, -m_infoWindow->height()));
    m_infoWindow->setVisible(isSelected());
}

void QuickMapMarker::paint(QPainter* painter) { painter->drawImage(boundingRect(), m_pin); }

void QuickMapMarker::placeAt(const QPointF& point) {
    // A null point, as pointForCoordinate() returns before the map is ready, leaves the marker
    // where it is.
    if (point.isNull()) return;
    // The tip is the bottom centre: for point (100, 200) and a 20 by 30 pin, the position is (90,
    // 170).
    setPosition(QPointF(point.x() - width() / 2.0, point.y() - height()));
}

// Accepting the press keeps the tap from the map and delivers the release here.
void QuickMapMarker::mousePressEvent(QMouseEvent* event) { event->accept(); }

void QuickMapMarker::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release outside the pin neither selects it nor emits clicked().
    if (!contains(event->position())) return;
    setSelected(true);
    emit clicked();
}

/*
 * Builds sample overlays near West Oakland and adds one checkable menu entry per kind that puts
 * its overlays on the map or takes them off. The overlays of each kind are created once, in the
 * constructor, and are owned by this object; toggling changes only which map they are on. showAll
 * checks every kind's entry, which runs the same toggled handlers. A final checkable entry
 * switches the map's outlines of overlay hit areas.
 */
#include "DemoObjects.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "QIVCircle.h"
#include "QIVGroundOverlay.h"
#include "QIVLabel.h"
#include "QIVMapView.h"
#include "QIVMarker.h"
#include "QIVMutablePath.h"
#include "QIVPolygon.h"
#include "QIVPolyline.h"

namespace tolkmaps::viewer {

namespace {

// Adds the coordinates in the order given; each is (latitude, longitude).
QIVPath pathOf(std::initializer_list<QGeoCoordinate> coordinates) {
    QIVMutablePath path;
    for (const QGeoCoordinate& coordinate : coordinates) path.addCoordinate(coordinate);
    return path;
}

// A small picture for the ground: a compass rose on a translucent disc.
QImage roseImage() {
    // The image starts fully transparent, so the corners outside the disc stay clear. The disc is
    // 120 px across, inset 4 px in the 128 px square. The red needle points up to (64,10), the
    // blue one down to (64,118), and both share the base between x 54 and 74 at y 64.
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.setPen(QPen(QColor(40, 60, 120), 3));
    painter.drawEllipse(QRectF(4, 4, 120, 120));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawPolygon(QPolygonF({QPointF(64, 10), QPointF(74, 64), QPointF(54, 64)}));
    painter.setBrush(QColor(40, 60, 120));
    painter.drawPolygon(QPolygonF({QPointF(64, 118), QPointF(74, 64), QPointF(54, 64)}));
    return image;
}

}  // namespace

// The map view is the QObject parent, so this object and the overlays it owns are deleted with the
// view. The order of the addKind calls sets both the menu order and the order of m_kinds.
DemoObjects::DemoObjects(QIVMapView* map, QMenu* menu) : QObject(map), m_map(map) {
    addKind(menu, tr("Route"), makeRoute());
    addKind(menu, tr("Block with courtyard"), makeBlock());
    addKind(menu, tr("Circle"), makeCircle());
    addKind(menu, tr("Ground image"), makeGroundImage());
    addKind(menu, tr("Labels"), makeLabels());
    addKind(menu, tr("Markers"), makeMarkers());
    menu->addSeparator();
    QAction* regions = menu->addAction(tr("Outline hit areas"));
    regions->setCheckable(true);
    // The hit-area outlines start off, since the entry starts unchecked.
    connect(regions, &QAction::toggled, map, &QIVMapView::setOverlayRegionsVisible);
}

void DemoObjects::showAll() {
    for (QAction* kind : m_kinds) kind->setChecked(true);
}

// Each entry starts unchecked, so nothing is on the map until it is toggled.
void DemoObjects::addKind(QMenu* menu, const QString& name, const QList<QIVOverlay*>& overlays) {
    QAction* action = menu->addAction(name);
    action->setCheckable(true);
    // Reparenting makes this object own every overlay, whether shown or not.
    for (QIVOverlay* overlay : overlays) overlay->setParent(this);
    // The lambda keeps its own copy of the pointer list.
    connect(action, &QAction::toggled, this, [this, overlays](bool shown) {
        // A null map takes the overlay off the map.
        for (QIVOverlay* overlay : overlays) overlay->setMap(shown ? m_map : nullptr);
    });
    m_kinds.append(action);
}

QList<QIVOverlay*> DemoObjects::makeRoute() {
    // The first and last points are the positions of the Start and Finish markers in makeMarkers.
    auto* route = QIVPolyline::polylineWithPath(pathOf({{37.8062, -122.3035}, {37.8068, -122.3022},
                                                        {37.8072, -122.3008}, {37.8086, -122.2998},
                                                        {37.8093, -122.2985}}));
    route->setStrokeColor(QColor(30, 110, 230));
    route->setStrokeWidth(8);
    return {route};
}

QList<QIVOverlay*> DemoObjects::makeBlock() {
    // A rectangular block with a hole: the hole spans latitude 37.8085..37.8089 and longitude
    // -122.3026..-122.3020, which lies inside the outer ring's 37.8082..37.8092 and
    // -122.3030..-122.3016. An alpha of 150 out of 255 lets the map show through the fill.
    auto* block = QIVPolygon::polygonWithPath(
        pathOf({{37.8082, -122.3030}, {37.8082, -122.3016}, {37.8092, -122.3016}, {37.8092, -122.3030}}));
    block->setHoles({pathOf({{37.8085, -122.3026}, {37.8085, -122.3020}, {37.8089, -122.3020}, {37.8089, -122.3026}})});
    block->setFillColor(QColor(255, 160, 0, 150));
    block->setStrokeColor(QColor(160, 80, 0));
    block->setStrokeWidth(3);
    return {block};
}

QList<QIVOverlay*> DemoObjects::makeCircle() {
    auto* circle = QIVCircle::circleWithPosition(QGeoCoordinate(37.8080, -122.2980), 40);
    // Only the stroke width is changed; every other style keeps the kit's defaults.
    circle->setStrokeWidth(3);
    return {circle};
}

QList<QIVOverlay*> DemoObjects::makeGroundImage() {
    auto* rose = QIVGroundOverlay::groundOverlayWithPosition(QGeoCoordinate(37.8064, -122.3018), roseImage(), 17);
    // Turns the rose to a bearing of 20 rather than drawing it square to the map.
    rose->setBearing(20);
    return {rose};
}

QList<QIVOverlay*> DemoObjects::makeLabels() {
    auto* station = QIVLabel::textWithText(tr("West Oakland station"), QGeoCoordinate(37.8072, -122.2984));
    station->setTextSize(26);
    station->setTextColor(Qt::white);
    // The label is white on the same blue that the route's stroke uses.
    station->setBackgroundColor(QColor(30, 110, 230));
    station->setCornerSize(4);
    station->setBackgroundPadding(QPointF(6, 3));
    station->setForce(true);
    return {station};
}

QList<QIVOverlay*> DemoObjects::makeMarkers() {
    auto* start = QIVMarker::markerWithPosition(QGeoCoordinate(37.8062, -122.3035));
    start->setTitle(tr("Start"));
    start->setSnipett(tr("The route begins at Mandela Parkway."));
    auto* finish = QIVMarker::markerWithPosition(QGeoCoordinate(37.8093, -122.2985));
    finish->setTitle(tr("Finish"));
    finish->setSnipett(tr("Tap the balloon or hold it."));
    // This marker sits inside the block's courtyard hole from makeBlock.
    auto* courtyard = QIVMarker::markerWithPosition(QGeoCoordinate(37.8087, -122.3023));
    courtyard->setTitle(tr("Courtyard"));
    courtyard->setRotation(30);
    start->setSelecting(true);
    return {start, finish, courtyard};
}

}  // namespace tolkmaps::viewer

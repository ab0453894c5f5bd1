// The QML module's overlay items in a real Qt Quick window on the real
// service: markers take their own taps, a Repeater adds and removes them
// with its model, and bound overlay properties show in the next frame.
#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <cmath>

#include "QuickMapCircle.h"
#include "QuickMapMarker.h"
#include "QuickMapOverlay.h"
#include "QuickMapTest.h"
#include "TouchDriver.h"

Q_IMPORT_QML_PLUGIN(TolkMapsPlugin)

namespace {

const QGeoCoordinate kCentre(-34.906, -56.20);

QList<QuickMapMarker*> markersOf(QIVQuickMapView* map) {
    QList<QuickMapMarker*> markers;
    for (QQuickItem* child : map->childItems()) {
        if (auto* marker = qobject_cast<QuickMapMarker*>(child)) markers.append(marker);
    }
    return markers;
}

// Where the pin's tip lies, in map points.
QPointF tipOf(const QuickMapMarker* marker) {
    return QPointF(marker->x() + marker->width() / 2.0, marker->y() + marker->height());
}

double distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

bool reddish(const QColor& colour) { return colour.red() > 180 && colour.green() < 90 && colour.blue() < 90; }
bool bluish(const QColor& colour) { return colour.blue() > 180 && colour.red() < 90 && colour.green() < 90; }
bool greenish(const QColor& colour) { return colour.green() > 150 && colour.red() < 90 && colour.blue() < 90; }

}  // namespace

class MapOverlayItemViewTest : public QuickMapTest {
protected:
    // The QML `body` inside a MapView on Montevideo at zoom 14, drawn completely.
    QIVQuickMapView* readyMapWith(const QByteArray& body) {
        QIVQuickMapView* map = showQml("import QtQuick\nimport QtPositioning\nimport TolkMaps\n"
                                       "MapView { zoom: 14; target: QtPositioning.coordinate(-34.906, -56.20)\n" +
                                       body + "\n}");
        EXPECT_TRUE(map && waitForComplete(map)) << (map ? map->errorString().toStdString() : "no map");
        return map;
    }

    // Waits for the window to show one more frame.
    bool nextFrame() {
        QSignalSpy swapped(m_view.get(), &QQuickWindow::frameSwapped);
        m_view->update();
        return swapped.wait(10000);
    }
};

// A tap on a marker, by mouse and by finger, selects it and emits its
// clicked(); the map reports no tap. A finger's tap beside it is the map's.
TEST_F(MapOverlayItemViewTest, ATapOnAMarkerIsTheMarkersAndNotTheMaps) {
    QIVQuickMapView* map = readyMapWith("MapMarker { coordinate: QtPositioning.coordinate(-34.906, -56.20)\n"
                                        "            infoWindow: Rectangle { width: 80; height: 30 } }");
    ASSERT_TRUE(map);
    const QList<QuickMapMarker*> markers = markersOf(map);
    ASSERT_EQ(markers.size(), 1);
    QuickMapMarker* marker = markers.first();
    EXPECT_LT(distance(tipOf(marker), map->pointForCoordinate(kCentre)), 1.5) << "the tip lies on the coordinate";
    ASSERT_TRUE(marker->infoWindow());
    EXPECT_FALSE(marker->infoWindow()->isVisible()) << "no info window before a tap";
    const QPoint onPin = marker->mapToScene(QPointF(marker->width() / 2, marker->height() / 3)).toPoint();
    const QPoint beside = onPin + QPoint(120, 60);

    const std::vector<std::pair<const char*, std::function<void(const QPoint&)>>> taps = {
        {"touch", [&](const QPoint& at) { TouchDriver(m_view.get()).tap({QPointF(at)}); }},
        {"mouse", [&](const QPoint& at) { QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at); }},
    };
    for (const auto& [kind, tap] : taps) {
        SCOPED_TRACE(kind);
        QSignalSpy clicked(marker, &QuickMapMarker::clicked);
        QSignalSpy mapTapped(map, &QIVQuickMapView::tapped);
        tap(onPin);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(marker->isSelected());
        EXPECT_EQ(map->selectedMarker(), marker);
        EXPECT_TRUE(marker->infoWindow()->isVisible());
        // The map reports taps as they end; nothing follows later either.
        QTest::qWait(300);
        EXPECT_EQ(mapTapped.count(), 0) << "the map saw the marker's tap";

        TouchDriver(m_view.get()).tap({QPointF(beside)});
        ASSERT_TRUE(mapTapped.count() == 1 || mapTapped.wait(3000)) << "a tap beside the marker is the map's";
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_FALSE(marker->isSelected()) << "a tap on the map clears the selection";
        EXPECT_FALSE(marker->infoWindow()->isVisible());
        // The next tap there makes no double tap with this one.
        QTest::qWait(800);
    }
}

// A Repeater over a ListModel makes a marker per row on the map, each at
// its row's coordinate, and takes them away with the rows.
TEST_F(MapOverlayItemViewTest, ARepeaterAddsAndRemovesMarkersWithItsModel) {
    QIVQuickMapView* map = readyMapWith(
        "property alias places: places\n"
        "ListModel { id: places }\n"
        "function dropFirst(rows) { places.remove(0, rows) }\n"
        "Repeater { model: places\n"
        "    MapMarker { coordinate: QtPositioning.coordinate(model.latitude, model.longitude) } }\n"
        "Component.onCompleted: { for (let i = 0; i < 100; ++i)\n"
        "    places.append({ latitude: -34.92 + 0.003 * (i % 10), longitude: -56.22 + 0.004 * Math.floor(i / 10) }) }");
    ASSERT_TRUE(map);
    QObject* places = QQmlProperty::read(map, "places").value<QObject*>();
    ASSERT_TRUE(places);
    QList<QuickMapMarker*> markers = markersOf(map);
    ASSERT_EQ(markers.size(), 100);
    for (QuickMapMarker* marker : markers) {
        ASSERT_LT(distance(tipOf(marker), map->pointForCoordinate(marker->coordinate())), 1.5)
            << "a marker off its coordinate: " << marker->coordinate().toString().toStdString();
    }

    // Markers follow the camera.
    map->setZoom(15);
    for (QuickMapMarker* marker : markersOf(map)) {
        ASSERT_LT(distance(tipOf(marker), map->pointForCoordinate(marker->coordinate())), 1.5);
    }

    ASSERT_TRUE(QMetaObject::invokeMethod(map, "dropFirst", Q_ARG(QVariant, 60)));
    markers = markersOf(map);
    ASSERT_EQ(markers.size(), 40);
    EXPECT_DOUBLE_EQ(markers.first()->coordinate().longitude(), -56.22 + 0.004 * 6) << "the first rows went";

    ASSERT_TRUE(QMetaObject::invokeMethod(places, "clear"));
    EXPECT_TRUE(markersOf(map).isEmpty());
}

// A polygon's bound fill colour changes in the window's next frame; its hole
// shows the map, and a removed polygon leaves the map as it was.
TEST_F(MapOverlayItemViewTest, ABoundPolygonColourShowsInTheNextFrame) {
    QIVQuickMapView* map = readyMapWith(
        "property color fill: \"#ff0000\"\n"
        "property bool shown: true\n"
        "MapPolygon { visible: shown; fillColor: fill; strokeWidth: 0\n"
        "    path: [QtPositioning.coordinate(-34.896, -56.21), QtPositioning.coordinate(-34.896, -56.19),\n"
        "           QtPositioning.coordinate(-34.916, -56.19), QtPositioning.coordinate(-34.916, -56.21)]\n"
        "    holes: [[QtPositioning.coordinate(-34.9085, -56.2075), QtPositioning.coordinate(-34.9085, -56.2025),\n"
        "             QtPositioning.coordinate(-34.9135, -56.2025), QtPositioning.coordinate(-34.9135, -56.2075)]] }");
    ASSERT_TRUE(map);
    const QGeoCoordinate inHole(-34.911, -56.205);
    EXPECT_TRUE(reddish(colourAt(map, kCentre))) << "seen " << colourAt(map, kCentre).name().toStdString();
    // The hole lies south-west of the centre: the map is upright in the window.
    EXPECT_FALSE(reddish(colourAt(map, inHole))) << "the hole is filled or the map upside down";

    QQmlProperty::write(map, "fill", QColor(0, 0, 255));
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(bluish(colourAt(map, kCentre))) << "seen " << colourAt(map, kCentre).name().toStdString();

    QQmlProperty::write(map, "shown", false);
    ASSERT_TRUE(nextFrame());
    const QColor hidden = colourAt(map, kCentre);
    EXPECT_FALSE(bluish(hidden) || reddish(hidden)) << "a hidden polygon still shows: " << hidden.name().toStdString();
}

// Each kind of overlay item draws in its colour where its coordinates lie,
// and a tap on it emits its clicked(), not another's; an untappable one
// reports nothing.
TEST_F(MapOverlayItemViewTest, EachKindDrawsWhereItLiesAndReportsItsTaps) {
    QIVQuickMapView* map = readyMapWith(
        "MapPolyline { strokeColor: \"#ff0000\"; strokeWidth: 14\n"
        "    path: [QtPositioning.coordinate(-34.900, -56.215), QtPositioning.coordinate(-34.900, -56.185)] }\n"
        "MapPolygon { fillColor: \"#00c800\"; strokeWidth: 0\n"
        "    path: [QtPositioning.coordinate(-34.908, -56.216), QtPositioning.coordinate(-34.908, -56.208),\n"
        "           QtPositioning.coordinate(-34.914, -56.208), QtPositioning.coordinate(-34.914, -56.216)] }\n"
        "MapCircle { fillColor: \"#0000ff\"; strokeWidth: 0; radius: 250\n"
        "    center: QtPositioning.coordinate(-34.911, -56.190) }\n"
        "MapCircle { fillColor: \"#0000ff\"; strokeWidth: 0; radius: 150; tappable: false\n"
        "    center: QtPositioning.coordinate(-34.9035, -56.2135) }");
    ASSERT_TRUE(map);
    QList<QuickMapOverlay*> items;
    for (QQuickItem* child : map->childItems()) {
        if (auto* overlay = qobject_cast<QuickMapOverlay*>(child)) items.append(overlay);
    }
    ASSERT_EQ(items.size(), 4);
    struct Case {
        const char* kind;
        QGeoCoordinate at;
        bool (*looks)(const QColor&);
        int item;
        bool tappable;
    };
    const Case cases[] = {
        {"polyline", QGeoCoordinate(-34.900, -56.20), reddish, 0, true},
        {"polygon", QGeoCoordinate(-34.911, -56.212), greenish, 1, true},
        {"circle", QGeoCoordinate(-34.911, -56.190), bluish, 2, true},
        {"untappable circle", QGeoCoordinate(-34.9035, -56.2135), bluish, 3, false},
    };
    const QImage frame = m_view->grabWindow();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        const QPointF point = map->pointForCoordinate(test.at);
        const QColor seen = frame.pixelColor((point * m_view->devicePixelRatio()).toPoint());
        EXPECT_TRUE(test.looks(seen)) << "seen " << seen.name().toStdString() << " at " << point.x() << "," << point.y();

        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (QuickMapOverlay* item : items) clicks.push_back(std::make_unique<QSignalSpy>(item, &QuickMapOverlay::clicked));
        QSignalSpy mapTapped(map, &QIVQuickMapView::tapped);
        TouchDriver(m_view.get()).tap({point});
        ASSERT_TRUE(mapTapped.count() == 1 || mapTapped.wait(3000)) << "the map reports the tap too";
        for (int other = 0; other < int(items.size()); ++other) {
            const bool hit = other == test.item && test.tappable;
            EXPECT_EQ(clicks[other]->count(), hit ? 1 : 0) << "item " << other;
        }
        // The next tap makes no double tap with this one.
        QTest::qWait(800);
    }
}

// The QML module's MapView in a real Qt Quick window: it draws the map,
// and real touch and wheel events and QML bindings move its camera as the
// widget's do.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlProperty>
#include <QWheelEvent>
#include <QtQml/QQmlExtensionPlugin>
#include <cmath>

#include "QuickMapTest.h"
#include "TouchDriver.h"

// Registers the statically linked TolkMaps plugin so that the snippets' import TolkMaps resolves.
Q_IMPORT_QML_PLUGIN(TolkMapsPlugin)

namespace {

// Montevideo at zoom 14 is the default camera, and the zoom tests measure their changes from this
// 14.
const QIVCameraPosition kMontevideo = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);

double distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

class MapItemViewTest : public QuickMapTest {
protected:
    // A failed wait is reported but the map is still returned, so callers only assert that it is
    // not null.
    QIVQuickMapView* readyMap(const QIVCameraPosition& camera = kMontevideo) {
        QIVQuickMapView* map = showMap(camera);
        EXPECT_TRUE(map && waitForComplete(map)) << (map ? map->errorString().toStdString() : "no map");
        return map;
    }
};

TEST_F(MapItemViewTest, TheMapCompletesAndItsPixelsShowTheOcean) {
    const QIVCameraPosition atlantic = QIVCameraPosition::cameraWithLatitude(30, -40, 3);
    QIVQuickMapView* map = readyMap(atlantic);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isReady());
    EXPECT_FALSE(map->mapTypeList().isEmpty());
    EXPECT_FLOAT_EQ(map->zoom(), atlantic.zoom());
    EXPECT_LT(map->target().distanceTo(atlantic.target()), 1000.0) << "metres off the camera set";
    const QColor seen = colourAt(map, QGeoCoordinate(30, -40));
    // The pixel under 30, -40 is compared with the day design's ocean colour at zoom 3, whose four
    // channels are passed as red, green, blue and alpha.
    const test_colors::Rgba ocean = DesignColours::area("day", "ocean", 3);
    EXPECT_TRUE(near(seen, QColor(ocean[0], ocean[1], ocean[2], ocean[3]))) << "seen " << seen.name().toStdString();
    EXPECT_FALSE(map->attribution().isEmpty());
}

TEST_F(MapItemViewTest, ATouchDragPansByTheDraggedDistance) {
    QIVQuickMapView* map = readyMap();
    ASSERT_TRUE(map);
    QSignalSpy willMove(map, &QIVQuickMapView::cameraWillMove);
    const QPointF from(60, 250);
    const QPointF to(400, 150);
    // The coordinate under the finger's starting point must end within 2 points of where the
    // finger stops, so the pan moves the map by the dragged distance.
    const QGeoCoordinate grabbed = map->coordinateForPoint(from);
    TouchDriver fingers(m_view.get());
    fingers.press({from});
    fingers.moveTo({to}, 10);

    // Qt Quick delivers a finger's moves with the window's frames: the last
    // one may still wait for the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance(map->pointForCoordinate(grabbed), to) < 2.0; }, 2000))
        << "the grabbed point lies " << distance(map->pointForCoordinate(grabbed), to) << " points off the finger";
    ASSERT_GT(willMove.count(), 0);
    // cameraWillMove's first argument is true for moves that a gesture starts.
    EXPECT_TRUE(willMove.last().first().toBool()) << "a pan is a gesture";
    fingers.release();
}

TEST_F(MapItemViewTest, APinchZoomsAboutTheFingers) {
    QIVQuickMapView* map = readyMap();
    ASSERT_TRUE(map);
    const QPointF centre(180, 150);
    const QGeoCoordinate underCentre = map->coordinateForPoint(centre);
    TouchDriver fingers(m_view.get());
    // Two fingers 60 points apart spread to 200 apart about the same centre; the coordinate under
    // that centre must stay within 3 points while the zoom rises by more than 0.3.
    fingers.press({centre - QPointF(30, 0), centre + QPointF(30, 0)});
    fingers.moveTo({centre - QPointF(100, 0), centre + QPointF(100, 0)}, 20);
    fingers.release();

    EXPECT_GT(map->zoom(), kMontevideo.zoom() + 0.3);
    EXPECT_LT(distance(map->pointForCoordinate(underCentre), centre), 3.0);
    EXPECT_DOUBLE_EQ(map->tilt(), 0.0) << "a pinch does not tilt";
}

TEST_F(MapItemViewTest, AWheelStepZoomsAboutTheCursor) {
    QIVQuickMapView* map = readyMap();
    ASSERT_TRUE(map);
    const QPointF cursor(90, 270);
    const QGeoCoordinate underCursor = map->coordinateForPoint(cursor);
    // An angle delta of 240 eighths of a degree, two standard notches of 120, is expected to raise
    // the zoom by exactly one level about the cursor.
    QWheelEvent wheel(cursor, m_view->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(m_view.get(), &wheel);

    EXPECT_FLOAT_EQ(map->zoom(), kMontevideo.zoom() + 1.0f);
    EXPECT_LT(distance(map->pointForCoordinate(underCursor), cursor), 2.0);
}

TEST_F(MapItemViewTest, BindingsFromQmlMoveTheMapAndItsPartsNotify) {
    // Zoom and bearing are bound to plain QML properties, so writing those properties below moves
    // the camera through the bindings.
    QIVQuickMapView* map = showQml("import TolkMaps\n"
                                   "MapView { property real wantedZoom: 5; property real wantedBearing: 0;\n"
                                   "          zoom: wantedZoom; bearing: wantedBearing }");
    ASSERT_TRUE(map);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    EXPECT_FLOAT_EQ(map->zoom(), 5.0f);
    QSignalSpy zoomChanged(map, &QIVQuickMapView::zoomChanged);
    QSignalSpy bearingChanged(map, &QIVQuickMapView::bearingChanged);
    QSignalSpy didChange(map, &QIVQuickMapView::cameraDidChange);

    QQmlProperty::write(map, "wantedZoom", 7.5);
    EXPECT_FLOAT_EQ(map->zoom(), 7.5f);
    EXPECT_FLOAT_EQ(map->camera().zoom(), 7.5f);
    // A zoom write notifies zoomChanged once, leaves bearingChanged silent and reports a single
    // camera change.
    EXPECT_EQ(zoomChanged.count(), 1);
    EXPECT_EQ(bearingChanged.count(), 0) << "only the part that changed notifies";
    EXPECT_EQ(didChange.count(), 1);

    QQmlProperty::write(map, "wantedBearing", 45.0);
    EXPECT_DOUBLE_EQ(map->bearing(), 45.0);
    EXPECT_EQ(bearingChanged.count(), 1);
    EXPECT_TRUE(waitForComplete(map)) << "the moved map draws again";

    // A zoom beyond the limits stops at the limit.
    QQmlProperty::write(map, "wantedZoom", 40.0);
    EXPECT_FLOAT_EQ(map->zoom(), map->maxZoom());
}

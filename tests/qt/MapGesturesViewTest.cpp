// Gestures on a real map view: real touch, mouse and wheel events at a
// real window move the camera as the fingers do.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QtMath>
#include <cmath>
#include <vector>

#include "MapViewTest.h"
#include "TouchDriver.h"

namespace {

// Zoom 14; most tests use this camera.
const QIVCameraPosition kMontevideo = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);
// The map is at rest once its camera stayed put this long (ms).
constexpr int kRestMs = 300;
// Caps waitForRest at 5 s.
constexpr int kSettleDeadlineMs = 5000;

// Euclidean distance in screen points, used to check that the ground under a point stays near it.
double distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

class MapGesturesViewTest : public MapViewTest {
protected:
    // EXPECT, not ASSERT, so the error string prints and the test carries on.
    QIVMapView* readyMap(const QIVCameraPosition& camera = kMontevideo) {
        QIVMapView* map = showMap(camera);
        EXPECT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
        return map;
    }
    // Waits until the camera stops changing; false when it still moves at the deadline.
    static bool waitForRest(QIVMapView* map) {
        // The spy starts empty, so each wait looks only at new camera changes. One quiet kRestMs
        // window means rest; a camera that keeps changing for the whole 5000 ms deadline returns
        // false.
        QSignalSpy changed(map, &QIVMapView::cameraChanged);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kSettleDeadlineMs) {
            if (!changed.wait(kRestMs)) return true;
        }
        return false;
    }
    // Lets the double-tap interval pass, so that the next touch is a first tap.
    static void pauseBetweenGestures() { QTest::qWait(800); }
};

TEST_F(MapGesturesViewTest, APanCarriesTheGroundWithTheFingerThenDeceleratesToAStop) {
    // The same drag runs once with a finger and once with the mouse, each on a new map.
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        QIVMapView* map = readyMap();
        QSignalSpy taps(map, &QIVMapView::didTapAtCoordinate);
        QSignalSpy willMove(map, &QIVMapView::willMove);
        const QPointF from(60, 250);
        const QPointF to(400, 150);
        const QGeoCoordinate grabbed = map->coordinateForPoints(from);
        TouchDriver fingers(map);
        if (mouse) {
            QTest::mousePress(map, Qt::LeftButton, {}, from.toPoint());
            // Mirrors moveTo(to, 10): ten equal steps, each followed by the driver's step pause.
            for (int step = 1; step <= 10; ++step) {
                QTest::mouseMove(map, (from + (to - from) * step / 10.0).toPoint());
                QTest::qWait(TouchDriver::kStepMs);
            }
        } else {
            fingers.press({from});
            fingers.moveTo({to}, 10);
        }

        // Checked before release, while the finger still holds the ground: the grabbed coordinate
        // must sit within 2 points of the finger.
        EXPECT_LT(distance(map->pointForCoordinate(grabbed), to), 2.0);
        ASSERT_GT(willMove.count(), 0);
        EXPECT_TRUE(willMove.last().first().toBool()) << "a pan is a gesture";

        if (mouse) {
            QTest::mouseRelease(map, Qt::LeftButton, {}, to.toPoint());
        } else {
            fingers.release();
        }
        ASSERT_TRUE(waitForRest(map)) << "the fling never stopped";
        const QPointF rest = map->pointForCoordinate(grabbed);
        // The fling carried the ground on in the drag's direction.
        EXPECT_GT(rest.x(), to.x() + 1.0);
        EXPECT_LT(rest.y(), to.y() - 0.5);
        EXPECT_EQ(taps.count(), 0) << "a pan is no tap";
        delete map;
    }
}

TEST_F(MapGesturesViewTest, APinchZoomsAboutItsCentre) {
    QIVMapView* map = readyMap();
    const QPointF centre(180, 150);
    const QGeoCoordinate underCentre = map->coordinateForPoints(centre);
    TouchDriver fingers(map);
    fingers.press({centre - QPointF(30, 0), centre + QPointF(30, 0)});
    // The fingers spread from 60 to 200 points apart about a fixed midpoint, which the coordinate
    // under it must keep within 3 points.
    fingers.moveTo({centre - QPointF(100, 0), centre + QPointF(100, 0)}, 20);
    fingers.release();

    EXPECT_GT(map->camera().zoom(), kMontevideo.zoom() + 0.3);
    EXPECT_LT(distance(map->pointForCoordinate(underCentre), centre), 3.0);
    EXPECT_DOUBLE_EQ(map->camera().viewingAngle(), 0.0) << "a pinch does not tilt";
}

TEST_F(MapGesturesViewTest, TurningTwoFingersTurnsTheMapWithThem) {
    QIVMapView* map = readyMap();
    const QPointF centre(240, 180);
    constexpr double kRadius = 90.0;
    // Two points opposite each other on a circle of radius 90 about the centre. Screen y points
    // down, so increasing degrees turns them clockwise.
    auto fingersAt = [&](double degrees) {
        const QPointF arm =
            QPointF(std::cos(qDegreesToRadians(degrees)), std::sin(qDegreesToRadians(degrees))) *
            kRadius;
        return QList<QPointF>{centre - arm, centre + arm};
    };
    const QGeoCoordinate underFinger = map->coordinateForPoints(fingersAt(0).at(1));
    TouchDriver fingers(map);
    fingers.press(fingersAt(0));
    // Clockwise on the screen, 2 degrees per step.
    for (int step = 1; step <= 20; ++step) fingers.moveTo(fingersAt(2.0 * step), 1);
    fingers.release();

    // The map turned 40 degrees with the fingers, the ground staying under them.
    EXPECT_NEAR(map->camera().bearing(), 40.0, 3.0);
    // The right-hand finger starts at (330, 180) and ends near (308.9, 237.9); the ground it held
    // must have followed it to within 5 points.
    EXPECT_LT(distance(map->pointForCoordinate(underFinger), fingersAt(40).at(1)), 5.0);
}

TEST_F(MapGesturesViewTest, TwoFingersDraggedUpTiltWithinTheLimits) {
    QIVMapView* map = readyMap();
    TouchDriver fingers(map);
    fingers.press({QPointF(190, 300), QPointF(290, 300)});
    fingers.moveTo({QPointF(190, 240), QPointF(290, 240)}, 15);
    const double tilted = map->camera().viewingAngle();
    EXPECT_GT(tilted, 5.0);
    EXPECT_LE(tilted, 12.0 + 0.01) << "0.1 degree per point of each finger";
    // Dragged far past the limits: the tilt clamps at 30 going up and at 0 going back down.
    fingers.moveTo({QPointF(190, 20), QPointF(290, 20)}, 30);
    EXPECT_DOUBLE_EQ(map->camera().viewingAngle(), 30.0);
    fingers.moveTo({QPointF(190, 340), QPointF(290, 340)}, 30);
    EXPECT_DOUBLE_EQ(map->camera().viewingAngle(), 0.0);
    fingers.release();
    EXPECT_FLOAT_EQ(map->camera().zoom(), kMontevideo.zoom()) << "a tilt does not zoom";

    // Fingers far apart vertically never tilt.
    pauseBetweenGestures();
    // Fingers 140 points apart vertically.
    fingers.press({QPointF(240, 60), QPointF(260, 200)});
    fingers.moveTo({QPointF(240, 20), QPointF(260, 160)}, 15);
    fingers.release();
    EXPECT_DOUBLE_EQ(map->camera().viewingAngle(), 0.0);
}

TEST_F(MapGesturesViewTest, DoubleTapZoomsInOneLevelOneStepPerFrame) {
    struct Case {
        float startZoom;
        float endZoom;
    };
    // Limits 1 .. 21: the second case stops at the top.
    for (const Case& c : {Case{14.0f, 15.0f}, Case{20.5f, 21.0f}}) {
        SCOPED_TRACE(c.startZoom);
        QIVMapView* map =
            readyMap(QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, c.startZoom));
        const QPointF at(150, 120);
        const QGeoCoordinate underTap = map->coordinateForPoints(at);
        std::vector<float> zooms;
        QObject::connect(
            map, &QIVMapView::cameraChanged, map,
            [&zooms](const QIVCameraPosition& camera) { zooms.push_back(camera.zoom()); });
        QSignalSpy frames(map, &QIVMapView::frameDrawn);
        TouchDriver fingers(map);
        fingers.tap({at});
        fingers.tap({at});
        ASSERT_TRUE(waitForRest(map));

        EXPECT_NEAR(map->camera().zoom(), c.endZoom, 1e-4);
        // Steps of 0.2 zoom: 14 to 15 takes 5, and 20.5 to 21 takes ceil(2.5), which is 3. The
        // -1e-6 keeps a float quotient just above 5 from rounding up to 6.
        const size_t steps = size_t(std::ceil((c.endZoom - c.startZoom) / 0.2 - 1e-6));
        ASSERT_EQ(zooms.size(), steps);
        // Each step reached the screen before the next was taken.
        EXPECT_GE(frames.count(), int(steps));
        EXPECT_LT(distance(map->pointForCoordinate(underTap), at), 2.0);
        delete map;
    }
}

TEST_F(MapGesturesViewTest, TwoFingerTapZoomsOutOneLevel) {
    QIVMapView* map = readyMap();
    std::vector<float> zooms;
    QObject::connect(map, &QIVMapView::cameraChanged, map,
                     [&zooms](const QIVCameraPosition& camera) { zooms.push_back(camera.zoom()); });
    TouchDriver fingers(map);
    fingers.tap({QPointF(200, 180), QPointF(280, 180)});
    ASSERT_TRUE(waitForRest(map));

    EXPECT_NEAR(map->camera().zoom(), kMontevideo.zoom() - 1.0f, 1e-4);
    // One level in steps of 0.15 is 6.67, which rounds up to 7 camera changes.
    EXPECT_EQ(zooms.size(), 7u) << "steps of 0.15";
}

TEST_F(MapGesturesViewTest, TapsAndLongPressesReportTheCoordinateUnderTheFinger) {
    QIVMapView* map = readyMap();
    QSignalSpy taps(map, &QIVMapView::didTapAtCoordinate);
    QSignalSpy presses(map, &QIVMapView::didLongPressAtCoordinate);
    const QPointF tapAt(100, 80);
    const QPointF pressAt(330, 250);
    TouchDriver fingers(map);

    fingers.tap({tapAt});
    ASSERT_EQ(taps.count(), 1);
    const auto tapped = taps.first().first().value<QGeoCoordinate>();
    EXPECT_LT(distance(map->pointForCoordinate(tapped), tapAt), 1.5);

    pauseBetweenGestures();
    fingers.press({pressAt});
    // The finger is held down until the long press fires, within 2 s, and only then released.
    ASSERT_TRUE(presses.wait(2000)) << "no long press";
    fingers.release();
    const auto pressed = presses.first().first().value<QGeoCoordinate>();
    EXPECT_LT(distance(map->pointForCoordinate(pressed), pressAt), 1.5);
    EXPECT_EQ(taps.count(), 1) << "a long press is no tap";

    pauseBetweenGestures();
    QTest::mouseClick(map, Qt::LeftButton, {}, tapAt.toPoint());
    EXPECT_EQ(taps.count(), 2) << "a click taps";
}

TEST_F(MapGesturesViewTest, WheelZoomsAboutTheCursor) {
    QIVMapView* map = readyMap();
    const QPointF cursor(90, 270);
    const QGeoCoordinate underCursor = map->coordinateForPoints(cursor);
    // An angle delta of 240 is two notches of 120, and the test expects it to zoom in exactly one
    // level, with the coordinate under the cursor staying within 2 points. sendEvent delivers the
    // event synchronously, so the result is checked at once.
    QWheelEvent wheel(cursor, map->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);

    EXPECT_FLOAT_EQ(map->camera().zoom(), kMontevideo.zoom() + 1.0f);
    EXPECT_LT(distance(map->pointForCoordinate(underCursor), cursor), 2.0);
}

// The camera interface of a real map view: values read back through the
// property, notify signals, zoom limits, and callbacks whose slots call
// straight back into the view.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariant>

#include "MapViewTest.h"

namespace {
// The starting camera for every test here; each test shows its map with it and waits for the first
// complete frame before acting.
const QIVCameraPosition kMontevideo = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);
}  // namespace

using MapViewCameraViewTest = MapViewTest;

TEST_F(MapViewCameraViewTest, CameraSetThroughTheApiReadsBackAndNotifiesOnce) {
    QIVMapView* map = showMap(kMontevideo);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    // The spies attach only after the first complete frame, so their counts hold just what the
    // setCamera below causes.
    QSignalSpy changed(map, &QIVMapView::cameraChanged);
    QSignalSpy reported(map, &QIVMapView::didChangeCameraPosition);
    const QIVCameraPosition wanted(QGeoCoordinate(-34.90, -56.19), 15.5f, 40.0, 20.0);

    map->setCamera(wanted);
    ASSERT_TRUE(waitForComplete(map));

    // The read goes through the Qt property system, so the camera property must carry a
    // QIVCameraPosition variant for value<> to return it.
    const auto read = map->property("camera").value<QIVCameraPosition>();
    EXPECT_NEAR(read.target().latitude(), wanted.target().latitude(), 1e-9);
    EXPECT_NEAR(read.target().longitude(), wanted.target().longitude(), 1e-9);
    EXPECT_FLOAT_EQ(read.zoom(), wanted.zoom());
    EXPECT_DOUBLE_EQ(read.bearing(), wanted.bearing());
    EXPECT_DOUBLE_EQ(read.viewingAngle(), wanted.viewingAngle());
    ASSERT_EQ(changed.count(), 1);
    // The signal's argument must equal the camera read back, so the notification carries the final
    // camera.
    EXPECT_EQ(changed.first().first().value<QIVCameraPosition>(), read);
    EXPECT_EQ(reported.count(), 1);
}

TEST_F(MapViewCameraViewTest, ZoomStaysWithinTheLimitsNewLimitsPullItIn) {
    QIVMapView* map = showMap(kMontevideo);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    QSignalSpy limits(map, &QIVMapView::zoomLimitsChanged);

    // The limits become 5 to 12: zoomTo(25) clamps down to 12, then zoomBy(-30) from 12 asks for
    // -18 and clamps up to 5.
    map->setMinZoom(5, 12);
    map->moveCamera(QIVCameraUpdate::zoomTo(25));
    EXPECT_FLOAT_EQ(map->camera().zoom(), 12);
    map->moveCamera(QIVCameraUpdate::zoomBy(-30));
    EXPECT_FLOAT_EQ(map->camera().zoom(), 5);

    map->setMinZoom(7, 3);  // min above max: ignored
    EXPECT_FLOAT_EQ(map->minZoom(), 5);
    EXPECT_FLOAT_EQ(map->maxZoom(), 12);

    // The camera at 5 comes up to the new minimum, not to the old maximum.
    map->setMinZoom(14, 18);
    EXPECT_FLOAT_EQ(map->camera().zoom(), 14);
    // Two limit changes count, 5–12 and 14–18; the rejected 7–3 must not emit.
    EXPECT_EQ(limits.count(), 2);
}

TEST_F(MapViewCameraViewTest, SlotsCallingIntoTheViewFromCallbacksDoNotDeadlock) {
    QIVMapView* map = showMap(kMontevideo);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    // The movable region is a box of about 0.1 degrees around the start; the target of -30, -50
    // set below lies far outside it, so the engine reports leaving the area.
    map->setMovableRegion(QIVCoordinateBounds(QGeoCoordinate(-34.95, -56.25), QGeoCoordinate(-34.85, -56.15)));
    int calledBack = 0;
    // The engine reports leaving the area from inside its frame; the slot
    // draws a frame of its own and moves the camera.
    QObject::connect(map, &QIVMapView::onOutofArea, map, [map, &calledBack] {
        map->grabFramebuffer();
        map->moveCamera(QIVCameraUpdate::zoomIn());
        ++calledBack;
    });
    // This spy connects after the slot, so the slot runs first. A count of exactly one call means
    // the slot's own zoomIn raises no second report.
    QSignalSpy outOfArea(map, &QIVMapView::onOutofArea);

    map->moveCamera(QIVCameraUpdate::setTarget(QGeoCoordinate(-30.0, -50.0)));

    // The report may already have come during moveCamera, so the count is checked before waiting
    // up to 20 seconds.
    ASSERT_TRUE(outOfArea.count() > 0 || outOfArea.wait(20000));
    EXPECT_EQ(calledBack, 1) << outOfArea.count();
    EXPECT_TRUE(waitForComplete(map));
}

TEST_F(MapViewCameraViewTest, FitWithUnequalInsetsCentresTheBoxInTheRoomTheInsetsLeave) {
    QIVMapView* map = showMap(kMontevideo);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    const QIVCoordinateBounds box(QGeoCoordinate(-34.92, -56.22), QGeoCoordinate(-34.89, -56.17));
    // With the default 480 x 360 view and margins of left 260, top 30, right 20 and bottom 140,
    // the room spans x 260 to 460 and y 30 to 220, centred at 360, 125.
    const QMarginsF insets(260, 30, 20, 140);

    map->moveCamera(QIVCameraUpdate::fitBounds(box, insets));
    ASSERT_TRUE(waitForComplete(map));

    const QRectF room = QRectF(QPointF(0, 0), QSizeF(map->size())).marginsRemoved(insets);
    const QIVProjection projection = map->projection();
    const QPointF southWest = projection.pointForCoordinate(box.southWest());
    const QPointF northEast = projection.pointForCoordinate(box.northEast());
    // The south-west corner projects below and left of the north-east one, and y grows downward,
    // so the rectangle is normalized before use.
    const QRectF shown = QRectF(southWest, northEast).normalized();
    SCOPED_TRACE("room " + std::to_string(room.left()) + "," + std::to_string(room.top()) + " " +
                 std::to_string(room.right()) + "," + std::to_string(room.bottom()) + "; box " +
                 std::to_string(shown.left()) + "," + std::to_string(shown.top()) + " " +
                 std::to_string(shown.right()) + "," + std::to_string(shown.bottom()));
    // One point of slack on each side absorbs rounding of the projected corners.
    EXPECT_TRUE(room.adjusted(-1, -1, 1, 1).contains(shown));
    EXPECT_NEAR(shown.center().x(), room.center().x(), 2.0);
    EXPECT_NEAR(shown.center().y(), room.center().y(), 2.0);
}

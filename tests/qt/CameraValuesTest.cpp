// The public camera values: normalised angles, factories, boxes, and the
// projection of a map view that is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "QIVCameraPosition.h"
#include "QIVCameraUpdate.h"
#include "QIVCoordinateBounds.h"
#include "QIVProjection.h"

// Reduces modulo 360 and keeps the sign: 725.25 gives 5.25, -370 gives -10, 360 gives 0, and NaN
// gives 0.
TEST(CameraValuesTest, AnglesAreReducedToOneTurnKeepingTheirSign) {
    const struct {
        float angle;
        float expected;
    } cases[] = {{370.5f, 10.5f}, {-30.0f, -30.0f}, {725.25f, 5.25f}, {-370.0f, -10.0f}, {360.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(QIVCameraPosition::normalizeAngle(c.angle), c.expected) << c.angle;
    }
    EXPECT_FLOAT_EQ(QIVCameraPosition::normalizeAngle(NAN), 0.0f);
}

// The bearing is reduced like normalizeAngle, while the viewing angle is clamped to 0 to 30, so 45
// and 390 become 30 and -10 becomes 0.
TEST(CameraValuesTest, ConstructorNormalisesBearingAndLimitsTheViewingAngle) {
    const struct {
        double bearing;
        double angle;
        double expectedBearing;
        double expectedAngle;
    } cases[] = {{725.25, 45, 5.25, 30}, {-90, -10, -90, 0}, {10, 390, 10, 30}, {0, 12.5, 0, 12.5}};
    for (const auto& c : cases) {
        const QIVCameraPosition camera(QGeoCoordinate(1, 2), 5, c.bearing, c.angle);
        EXPECT_DOUBLE_EQ(camera.bearing(), c.expectedBearing);
        EXPECT_DOUBLE_EQ(camera.viewingAngle(), c.expectedAngle);
    }
    // The arguments here are latitude, longitude, bearing and zoom: bearing 400 becomes 40 and the
    // viewing angle defaults to 0, matching the constructor's order of zoom 7, bearing 40.
    const QIVCameraPosition plain = QIVCameraPosition::cameraWithLatitude(1, 2, 400, 7);
    EXPECT_DOUBLE_EQ(plain.bearing(), 40);
    EXPECT_DOUBLE_EQ(plain.viewingAngle(), 0);
    EXPECT_EQ(plain, QIVCameraPosition(QGeoCoordinate(1, 2), 7, 40, 0));
}

// Arguments are the coordinate, a ground distance and a span in points. Doubling the distance
// costs one level. At 60 degrees latitude, cos 60 = 0.5 makes a metre twice as long on the map,
// which also costs one level.
TEST(CameraValuesTest, ZoomForADistanceFollowsTheDistanceAndTheLatitude) {
    const QGeoCoordinate equator(0, 0);
    const float level = QIVCameraPosition::zoomAtCoorinate(equator, 1000, 100);
    EXPECT_GT(level, 2.0f);
    EXPECT_LT(level, 21.0f);
    // Twice the ground in the same points is one level out.
    EXPECT_NEAR(QIVCameraPosition::zoomAtCoorinate(equator, 2000, 100), level - 1.0f, 0.05);
    // At 60 degrees a metre is twice as long on the map.
    EXPECT_NEAR(QIVCameraPosition::zoomAtCoorinate(QGeoCoordinate(60, 0), 1000, 100), level - 1.0f, 0.05);
    // The result is clamped to 2 through 21: a tiny distance over many points gives 21 and an
    // invalid coordinate gives 2.
    EXPECT_FLOAT_EQ(QIVCameraPosition::zoomAtCoorinate(equator, 1e-9, 1e6), 21.0f);
    EXPECT_FLOAT_EQ(QIVCameraPosition::zoomAtCoorinate(QGeoCoordinate(), 1000, 100), 2.0f);
}

// Each factory is compared whole against a default update with only the named fields changed, so
// any other field it set would break equality.
TEST(CameraValuesTest, FactoriesSetOnlyTheirFields) {
    QIVCameraUpdate expected;
    expected.delta = 1;
    EXPECT_EQ(QIVCameraUpdate::zoomIn(), expected);

    expected = QIVCameraUpdate();
    expected.target = QGeoCoordinate(3, 4);
    expected.targetExist = true;
    expected.zoom = 9;
    expected.paddingApply = true;
    EXPECT_EQ(QIVCameraUpdate::setTarget(QGeoCoordinate(3, 4), 9), expected);

    const QIVCoordinateBounds box(QGeoCoordinate(1, 1), QGeoCoordinate(2, 2));
    // fitBounds applies a padding of 64, edge insets of -1 on every side, and paddingApply; zoomBy
    // at a point leaves paddingApply false.
    const QIVCameraUpdate fit = QIVCameraUpdate::fitBounds(box);
    EXPECT_EQ(fit.bounds, box);
    EXPECT_DOUBLE_EQ(fit.padding, 64.0);
    EXPECT_EQ(fit.edgeInsets, QMarginsF(-1, -1, -1, -1));
    EXPECT_TRUE(fit.paddingApply);

    const QIVCameraUpdate atPoint = QIVCameraUpdate::zoomBy(-2, QPointF(10, 20));
    EXPECT_DOUBLE_EQ(atPoint.delta, -2);
    EXPECT_EQ(atPoint.targetPoint, QPointF(10, 20));
    EXPECT_FALSE(atPoint.paddingApply);
}

// The corners are reordered by component: (10, 20) and (5, 30) give a south-west of (5, 20) and a
// north-east of (10, 30).
TEST(CameraValuesTest, BoundsOrderTheirCornersAndRefuseInvalidOnes) {
    const QIVCoordinateBounds box(QGeoCoordinate(10, 20), QGeoCoordinate(5, 30));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.southWest(), QGeoCoordinate(5, 20));
    EXPECT_EQ(box.northEast(), QGeoCoordinate(10, 30));

    QGeoCoordinate beyondThePole;
    beyondThePole.setLatitude(95);
    beyondThePole.setLongitude(0);
    // A default box and one with latitude 95 are both invalid, and both report -180 for the
    // south-west latitude and the north-east longitude.
    for (const QIVCoordinateBounds& invalid :
         {QIVCoordinateBounds(), QIVCoordinateBounds(beyondThePole, QGeoCoordinate(0, 0))}) {
        EXPECT_FALSE(invalid.isValid());
        EXPECT_DOUBLE_EQ(invalid.southWest().latitude(), -180);
        EXPECT_DOUBLE_EQ(invalid.northEast().longitude(), -180);
    }
}

// A default projection answers a null point and an invalid coordinate.
TEST(CameraValuesTest, ProjectionWithoutItsMapAnswersNothing) {
    const QIVProjection projection;
    EXPECT_EQ(projection.pointForCoordinate(QGeoCoordinate(1, 2)), QPointF());
    EXPECT_FALSE(projection.coordinateForPoints(QPointF(5, 5)).isValid());
}

// The device's position on a real map view, from NMEA logs replayed by Qt
// Positioning: the dot and its circle, following it, and when the location
// service runs.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <string>

#include "MapViewTest.h"
#include "MyLocationImageView.h"
#include "MyLocationLayer.h"
#include "MyLocationManager.h"
#include "TouchDriver.h"

namespace {

const QIVCameraPosition kWestOakland =
    QIVCameraPosition::cameraWithLatitude(37.8076, -122.3005, 17);
// A run along 8th Street, one fix a second 12 m apart.
const std::string kFixtures = std::string(TOLKMAPS_SOURCE_DIR) + "/tests/qt/fixtures/nmea/";
// Long enough for several fixes of a one-per-second log.
constexpr int kFixMs = 5000;

double distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

class MyLocationViewTest : public MapViewTest {
protected:
    QIVMapView* replaying(const char* log) {
        QIVMapView* map = showMap(kWestOakland);
        EXPECT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
        EXPECT_TRUE(map->replayNmeaLog(QString::fromStdString(kFixtures + log)));
        return map;
    }
    static MyLocationLayer* layer(QIVMapView* map) { return map->findChild<MyLocationLayer*>(); }
    static MyLocationManager* manager(QIVMapView* map) {
        return map->findChild<MyLocationManager*>();
    }
};

TEST_F(MyLocationViewTest, AReplayMovesTheDotAndFollowingKeepsTheCameraOnIt) {
    QIVMapView* map = replaying("horizontal-accuracy-only.nmea");
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    map->setMyLocationEnabled(true);
    map->followMyLocation();
    EXPECT_TRUE(map->findChild<MyLocationImageView*>()->isFollowing());

    QGeoCoordinate previous;
    for (int fix = 0; fix < 3; ++fix) {
        ASSERT_TRUE(fixes.wait(kFixMs)) << "fix " << fix << " never came";
        const QGeoPositionInfo location = map->myLocation();
        EXPECT_NE(location.coordinate(), previous) << "the position did not move";
        previous = location.coordinate();
        ASSERT_TRUE(waitForComplete(map));
        EXPECT_NEAR(map->camera().target().latitude(), location.coordinate().latitude(), 1e-6);
        EXPECT_NEAR(map->camera().target().longitude(), location.coordinate().longitude(), 1e-6);
        EXPECT_TRUE(layer(map)->isDotShown());
        EXPECT_LT(distance(layer(map)->position(), map->pointForCoordinate(location.coordinate())),
                  1.0);
        // HDOP times the range error, with no vertical accuracy in the log.
        const double metres = location.attribute(QGeoPositionInfo::HorizontalAccuracy);
        ASSERT_TRUE(std::isfinite(metres));
        const QPointF centre = map->pointForCoordinate(location.coordinate());
        const double metresPerPoint =
            location.coordinate().distanceTo(map->coordinateForPoints(centre + QPointF(100, 0))) /
            100.0;
        EXPECT_NEAR(layer(map)->radius(), metres / metresPerPoint, 0.05 * metres / metresPerPoint);
    }

    // A pan ends the follow: the next fix leaves the camera where it is.
    TouchDriver fingers(map);
    fingers.press({QPointF(100, 200)});
    fingers.moveTo({QPointF(200, 200)}, 5);
    fingers.release();
    EXPECT_FALSE(map->isFollowingMyLocation());
    QTest::qWait(300);
    const QIVCameraPosition panned = map->camera();
    ASSERT_TRUE(fixes.wait(kFixMs));
    EXPECT_EQ(map->camera(), panned);
}

TEST_F(MyLocationViewTest, HeadingUpTurnsTheMapWithTheCourseUntilAGesture) {
    QIVMapView* map = replaying("horizontal-accuracy-only.nmea");
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    QSignalSpy headingUp(map, &QIVMapView::headingUpChanged);
    map->setMyLocationEnabled(true);
    map->setHeadingUp(true);
    ASSERT_TRUE(fixes.wait(kFixMs));
    // The log runs west-north-west, 286 degrees: that way is up, so north
    // stands 74 degrees clockwise from up.
    EXPECT_NEAR(map->camera().bearing(), 74.0, 0.5);
    EXPECT_NEAR(map->camera().target().latitude(), map->myLocation().coordinate().latitude(), 1e-6);

    TouchDriver fingers(map);
    fingers.press({QPointF(100, 200)});
    fingers.moveTo({QPointF(200, 200)}, 5);
    fingers.release();
    EXPECT_FALSE(map->headingUp());
    ASSERT_EQ(headingUp.count(), 2);
    EXPECT_FALSE(headingUp.last().first().toBool());
}

TEST_F(MyLocationViewTest, FixesWithoutAccuraciesShowTheDotWithoutACircle) {
    QIVMapView* map = replaying("without-accuracy.nmea");
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    map->setMyLocationEnabled(true);
    ASSERT_TRUE(fixes.wait(kFixMs));
    const QGeoPositionInfo location = map->myLocation();
    EXPECT_TRUE(std::isnan(location.attribute(QGeoPositionInfo::HorizontalAccuracy)));
    EXPECT_TRUE(layer(map)->isDotShown());
    EXPECT_EQ(layer(map)->radius(), 0.0);
    EXPECT_LT(distance(layer(map)->position(), map->pointForCoordinate(location.coordinate())),
              1.0);
}

TEST_F(MyLocationViewTest, TheLocationServiceRunsOnlyWhileThePositionIsShown) {
    QIVMapView* map = replaying("without-accuracy.nmea");
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    EXPECT_FALSE(manager(map)->isActive());
    EXPECT_FALSE(fixes.wait(1500)) << "positions came while none was wanted";

    map->setMyLocationEnabled(true);
    EXPECT_TRUE(manager(map)->isActive());
    ASSERT_TRUE(fixes.wait(kFixMs));

    map->setMyLocationEnabled(false);
    EXPECT_FALSE(manager(map)->isActive());
    EXPECT_FALSE(layer(map)->isDotShown());
}

TEST(MyLocationManagerTest, AccuracyRadiusUsesTheAccuraciesPresent) {
    struct Case {
        double horizontal;
        double vertical;
        double radius;
    };
    const double nan = std::nan("");
    const Case cases[] = {{10, 20, 15}, {10, nan, 10}, {nan, 8, 8}, {nan, nan, 0}, {-1, nan, 0}};
    for (const Case& c : cases) {
        QGeoPositionInfo fix(QGeoCoordinate(37.8, -122.3), QDateTime::currentDateTimeUtc());
        if (!std::isnan(c.horizontal))
            fix.setAttribute(QGeoPositionInfo::HorizontalAccuracy, c.horizontal);
        if (!std::isnan(c.vertical))
            fix.setAttribute(QGeoPositionInfo::VerticalAccuracy, c.vertical);
        EXPECT_DOUBLE_EQ(MyLocationManager::accuracyRadius(fix), c.radius)
            << c.horizontal << " " << c.vertical;
    }
}

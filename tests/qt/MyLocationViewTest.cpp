// The device's position on a real map view, from NMEA logs replayed by Qt
// Positioning: the engine's dot and accuracy circle on the ground, following
// it (at once and animated), heading-up and what ends it, and when the
// location service runs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "MapViewTest.h"
#include "MyLocationImageView.h"
#include "MyLocationManager.h"
#include "QIVUISettings.h"
#include "TouchDriver.h"

namespace {

const QIVCameraPosition kWestOakland =
    QIVCameraPosition::cameraWithLatitude(37.8076, -122.3005, 17);
// A run along 8th Street, one fix a second 12 m apart.
const std::string kFixtures = std::string(TOLKMAPS_SOURCE_DIR) + "/tests/qt/fixtures/nmea/";
// Long enough for several fixes of a one-per-second log.
constexpr int kFixMs = 5000;
// The centre of the image set's dot.
const QColor kDotBlue(26, 115, 232);
// A channel this far from the map without the position shows the position.
constexpr int kDrawnDifference = 4;

// "ddmm.mmmm,N" or "dddmm.mmmm,W" as NMEA writes a latitude or longitude.
QString nmeaAngle(double degrees, int degreeDigits, char positive, char negative) {
    const double magnitude = std::fabs(degrees);
    const int whole = int(magnitude);
    return QStringLiteral("%1%2,%3")
        .arg(whole, degreeDigits, 10, QLatin1Char('0'))
        .arg((magnitude - whole) * 60.0, 7, 'f', 4, QLatin1Char('0'))
        .arg(QLatin1Char(degrees >= 0 ? positive : negative));
}

QString sentence(const QString& body) {
    int sum = 0;
    for (const char c : body.toLatin1()) sum ^= c;
    return QStringLiteral("$%1*%2\n").arg(body).arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

// A device standing still at `at`: three fixes a second apart (the
// replay's last one may never come), facing `course`; with `hdop` the fixes
// carry a horizontal accuracy of twice hdop x the range error (Qt's 2 sigma).
QString standingStill(const QTemporaryDir& dir, const QGeoCoordinate& at, double course,
                      std::optional<double> hdop) {
    const QString path = dir.filePath(QStringLiteral("standing-still.nmea"));
    QFile log(path);
    EXPECT_TRUE(log.open(QIODevice::WriteOnly));
    const QString latitude = nmeaAngle(at.latitude(), 2, 'N', 'S');
    const QString longitude = nmeaAngle(at.longitude(), 3, 'E', 'W');
    for (int second = 0; second < 3; ++second) {
        const QString time = QStringLiteral("1730%1.00").arg(second, 2, 10, QLatin1Char('0'));
        log.write(sentence(QStringLiteral("GPRMC,%1,A,%2,%3,0.00,%4,160526,,,A")
                               .arg(time, latitude, longitude)
                               .arg(course, 0, 'f', 1))
                      .toLatin1());
        if (hdop) {
            log.write(sentence(QStringLiteral("GPGGA,%1,%2,%3,1,08,%4,12.0,M,-32.2,M,,")
                                   .arg(time, latitude, longitude)
                                   .arg(*hdop, 0, 'f', 1))
                          .toLatin1());
        }
    }
    return path;
}

// How far from `centre` the drawn position reaches left, right, up and
// down: the box of the pixels within `window` pixels of it that differ from
// the map drawn without it. A box, since the map's labels cover parts of
// the circle's rim in both images.
struct Reach {
    int left = 0, right = 0, up = 0, down = 0;
    int width() const { return left + right; }
    int height() const { return up + down; }
};

bool differs(const QImage& shown, const QImage& hidden, const QPoint& at) {
    const QColor a = shown.pixelColor(at);
    const QColor b = hidden.pixelColor(at);
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())}) >= kDrawnDifference;
}

Reach reachAround(const QImage& shown, const QImage& hidden, const QPoint& centre, int window) {
    Reach reach;
    const QRect area = QRect(centre - QPoint(window, window), centre + QPoint(window, window))
                           .intersected(shown.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!differs(shown, hidden, {x, y})) continue;
            reach.left = std::max(reach.left, centre.x() - x);
            reach.right = std::max(reach.right, x - centre.x());
            reach.up = std::max(reach.up, centre.y() - y);
            reach.down = std::max(reach.down, y - centre.y());
        }
    }
    return reach;
}

}  // namespace

class MyLocationViewTest : public MapViewTest {
protected:
    QIVMapView* replaying(const QString& log, const QIVCameraPosition& camera = kWestOakland) {
        QIVMapView* map = showMap(camera);
        EXPECT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
        EXPECT_TRUE(map->replayNmeaLog(log));
        return map;
    }
    QIVMapView* replaying(const char* fixture) {
        return replaying(QString::fromStdString(kFixtures + fixture));
    }
    // Shows the position and waits for its first fix and the frame with it.
    static void showFirstFix(QIVMapView* map) {
        map->setMyLocationEnabled(true);
        // The replay may give its first fix at once.
        ASSERT_TRUE(QTest::qWaitFor([map] { return map->myLocation().isValid(); }, kFixMs))
            << "no fix came";
        ASSERT_TRUE(waitForComplete(map));
    }
    // The map as drawn now, and drawn again with the position turned off.
    static std::pair<QImage, QImage> shownAndHidden(QIVMapView* map) {
        const QImage shown = map->grabFramebuffer();
        map->setMyLocationEnabled(false);
        EXPECT_TRUE(waitForComplete(map));
        return {shown, map->grabFramebuffer()};
    }
    static QPoint pixelOf(QIVMapView* map, const QGeoCoordinate& coordinate) {
        return (map->pointForCoordinate(coordinate) * map->devicePixelRatioF()).toPoint();
    }
    static MyLocationManager* manager(QIVMapView* map) {
        return map->findChild<MyLocationManager*>();
    }
    static MyLocationImageView* button(QIVMapView* map) {
        return map->findChild<MyLocationImageView*>();
    }
    static void pan(QIVMapView* map) {
        TouchDriver fingers(map);
        fingers.press({QPointF(100, 200)});
        fingers.moveTo({QPointF(200, 200)}, 5);
        fingers.release();
    }

    QTemporaryDir m_logs;
};

TEST_F(MyLocationViewTest, AReplayMovesTheDotAndFollowingKeepsTheCameraOnIt) {
    QIVMapView* map = replaying("horizontal-accuracy-only.nmea");
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    map->setMyLocationEnabled(true);
    map->followMyLocation();
    EXPECT_TRUE(button(map)->isFollowing());

    QGeoCoordinate previous;
    for (int fix = 0; fix < 3; ++fix) {
        ASSERT_TRUE(fixes.wait(kFixMs)) << "fix " << fix << " never came";
        const QGeoPositionInfo location = map->myLocation();
        EXPECT_NE(location.coordinate(), previous) << "the position did not move";
        previous = location.coordinate();
        ASSERT_TRUE(waitForComplete(map));
        EXPECT_NEAR(map->camera().target().latitude(), location.coordinate().latitude(), 1e-6);
        EXPECT_NEAR(map->camera().target().longitude(), location.coordinate().longitude(), 1e-6);
        // The engine draws the dot where the position is.
        const QColor drawn = colourAt(map, location.coordinate());
        EXPECT_TRUE(near(drawn, kDotBlue, 30)) << "fix " << fix << ": " << drawn.name().toStdString();
    }

    // A pan ends the follow: the next fix leaves the camera where it is.
    pan(map);
    EXPECT_FALSE(map->isFollowingMyLocation());
    QTest::qWait(300);
    const QIVCameraPosition panned = map->camera();
    ASSERT_TRUE(fixes.wait(kFixMs));
    EXPECT_EQ(map->camera(), panned);
}

TEST_F(MyLocationViewTest, TheAccuracyCircleLiesOnTheGroundAsTheMapTilts) {
    // A horizontal dilution of 5: a circle of 50 m around the dot.
    const QString log = standingStill(m_logs, kWestOakland.target(), 0.0, 5.0);
    struct Case {
        double tilt;
        // Width over height of the drawn circle.
        double minAspect, maxAspect;
    };
    // Tilted, the ground circle shortens to about cos(tilt) of its width.
    const Case cases[] = {{0.0, 0.93, 1.07}, {45.0, 1.2, 1.75}};
    std::optional<int> flatWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE("tilt " + std::to_string(c.tilt));
        QIVCameraPosition camera = kWestOakland;
        camera.setViewingAngle(c.tilt);
        QIVMapView* map = replaying(log, camera);
        showFirstFix(map);
        const QGeoPositionInfo location = map->myLocation();
        const double metres = location.attribute(QGeoPositionInfo::HorizontalAccuracy);
        ASSERT_NEAR(metres, 50.0, 0.1);
        const QPoint centre = pixelOf(map, location.coordinate());
        EXPECT_TRUE(near(colourAt(map, location.coordinate()), kDotBlue, 30));

        const auto [shown, hidden] = shownAndHidden(map);
        const Reach reach = reachAround(shown, hidden, centre, 170);
        const double aspect = double(reach.width()) / std::max(1, reach.height());
        EXPECT_GE(aspect, c.minAspect) << reach.width() << " x " << reach.height();
        EXPECT_LE(aspect, c.maxAspect) << reach.width() << " x " << reach.height();
        if (!flatWidth) {
            // A ground circle of 50 m, in metres on the map as it is drawn.
            const double metresPerPixel =
                location.coordinate().distanceTo(map->coordinateForPoints(
                    map->pointForCoordinate(location.coordinate()) + QPointF(100, 0))) /
                (100.0 * map->devicePixelRatioF());
            EXPECT_NEAR(reach.left, metres / metresPerPixel, 0.08 * metres / metresPerPixel);
            EXPECT_NEAR(reach.right, metres / metresPerPixel, 0.08 * metres / metresPerPixel);
            flatWidth = reach.width();
        } else {
            // Across the view the tilt leaves the circle about as wide.
            EXPECT_NEAR(reach.width(), *flatWidth, 0.2 * *flatWidth);
        }
        delete map;
    }
}

TEST_F(MyLocationViewTest, FixesWithoutAccuraciesShowTheDotWithoutACircle) {
    QIVMapView* map = replaying(standingStill(m_logs, kWestOakland.target(), 0.0, std::nullopt));
    showFirstFix(map);
    const QGeoPositionInfo location = map->myLocation();
    EXPECT_TRUE(std::isnan(location.attribute(QGeoPositionInfo::HorizontalAccuracy)));
    EXPECT_TRUE(near(colourAt(map, location.coordinate()), kDotBlue, 30));
    const QPoint centre = pixelOf(map, location.coordinate());
    const auto [shown, hidden] = shownAndHidden(map);
    const Reach reach = reachAround(shown, hidden, centre, 120);
    // The dot's 11 points of radius and its shadow, nothing around them.
    const int dot = int(std::ceil(12 * map->devicePixelRatioF()));
    EXPECT_GT(reach.left, 0);
    EXPECT_LE(reach.left, dot);
    EXPECT_LE(reach.right, dot);
    EXPECT_LE(reach.down, dot);
}

TEST_F(MyLocationViewTest, TheWedgePointsAlongTheCourseAsTheMapTurns) {
    struct Case {
        double course;
        double bearing;
    };
    const Case cases[] = {{90.0, 0.0}, {0.0, 90.0}, {200.0, 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("course " + std::to_string(c.course) + ", bearing " + std::to_string(c.bearing));
        QIVMapView* map = replaying(standingStill(m_logs, kWestOakland.target(), c.course, 5.0));
        showFirstFix(map);
        // The map turns after the heading came: the wedge turns with it.
        QIVCameraPosition camera = map->camera();
        camera.setBearing(c.bearing);
        map->setCamera(camera);
        ASSERT_TRUE(waitForComplete(map));
        const QGeoCoordinate at = map->myLocation().coordinate();
        const QPointF centre = map->pointForCoordinate(at);
        const QPointF ahead = map->pointForCoordinate(at.atDistanceAndAzimuth(20, c.course)) - centre;
        const QPointF step = ahead / std::hypot(ahead.x(), ahead.y());
        // The wedge stands 10 to 21 points from the centre.
        const QImage image = map->grabFramebuffer();
        const qreal ratio = map->devicePixelRatioF();
        const QColor front = image.pixelColor(((centre + 15 * step) * ratio).toPoint());
        const QColor back = image.pixelColor(((centre - 15 * step) * ratio).toPoint());
        EXPECT_TRUE(near(front, kDotBlue, 40)) << front.name().toStdString();
        EXPECT_FALSE(near(back, kDotBlue, 40)) << back.name().toStdString();
        delete map;
    }
}

TEST_F(MyLocationViewTest, FollowingFliesToThePositionWhenAnimated) {
    const QGeoCoordinate position = kWestOakland.target().atDistanceAndAzimuth(300, 45);
    QIVMapView* map = replaying(standingStill(m_logs, position, 0.0, 5.0));
    showFirstFix(map);
    EXPECT_LT(map->camera().target().distanceTo(kWestOakland.target()), 0.5) << "not following yet";

    constexpr int kFlightMs = 1500;
    map->setAnimateMyLocation(true, kFlightMs);
    QSignalSpy animating(map, &QIVMapView::animatingChanged);
    QElapsedTimer clock;
    clock.start();
    map->followMyLocation();
    EXPECT_TRUE(map->isAnimating());
    QTest::qWait(kFlightMs / 3);
    const double halfway = map->camera().target().distanceTo(position);
    EXPECT_GT(halfway, 20.0) << "the camera jumped to the position";
    EXPECT_LT(halfway, 290.0) << "the camera did not set off";

    ASSERT_TRUE(QTest::qWaitFor([map] { return !map->isAnimating(); }, 4 * kFlightMs));
    EXPECT_GE(clock.elapsed(), kFlightMs - 100);
    EXPECT_LT(map->camera().target().distanceTo(position), 0.2);
    EXPECT_TRUE(map->isFollowingMyLocation()) << "the flight ended the follow";
    ASSERT_GE(animating.count(), 2);
    EXPECT_FALSE(animating.last().first().toBool());

    // Without the animation the camera lands at once.
    pan(map);
    ASSERT_GT(map->camera().target().distanceTo(position), 20.0);
    map->setAnimateMyLocation(false);
    map->followMyLocation();
    EXPECT_FALSE(map->isAnimating());
    EXPECT_LT(map->camera().target().distanceTo(position), 0.2);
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

    pan(map);
    EXPECT_FALSE(map->headingUp());
    ASSERT_EQ(headingUp.count(), 2);
    EXPECT_FALSE(headingUp.last().first().toBool());
}

TEST_F(MyLocationViewTest, HeadingUpEndsAtTheButtonALongPressAndThePositionTurnedOff) {
    QIVMapView* map = replaying(standingStill(m_logs, kWestOakland.target(), 30.0, 5.0));
    showFirstFix(map);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool headingUpEnds;
        std::optional<bool> stillFollowing;
    };
    const Case cases[] = {
        {"zoom limits pulling the camera in",
         [map] {
             map->setMinZoom(18.0f, 20.0f);
             EXPECT_FLOAT_EQ(map->camera().zoom(), 18.0f);
             map->setMinZoom(QIVMapView::kDefaultMinZoom, QIVMapView::kDefaultMaxZoom);
         },
         false, true},
        {"a tap of the my-location button",
         [map] { TouchDriver(button(map)).tap({QPointF(20, 20)}); }, true, true},
        {"a long press on the map",
         [map] {
             QSignalSpy presses(map, &QIVMapView::didLongPressAtCoordinate);
             TouchDriver fingers(map);
             fingers.press({QPointF(330, 250)});
             EXPECT_TRUE(presses.wait(2000)) << "no long press";
             fingers.release();
         },
         true, std::nullopt},
        {"the position turned off", [map] { map->setMyLocationEnabled(false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->setMyLocationEnabled(true);
        map->followMyLocation();
        map->setHeadingUp(true);
        ASSERT_TRUE(map->headingUp());
        QSignalSpy headingUp(map, &QIVMapView::headingUpChanged);
        c.act();
        EXPECT_EQ(map->headingUp(), !c.headingUpEnds);
        ASSERT_EQ(headingUp.count(), c.headingUpEnds ? 1 : 0) << "headingUpChanged";
        if (c.headingUpEnds) {
            EXPECT_FALSE(headingUp.first().first().toBool());
        }
        if (c.stillFollowing) {
            EXPECT_EQ(map->isFollowingMyLocation(), *c.stillFollowing);
        }
        // Gestures one after the other, not a double tap.
        QTest::qWait(600);
    }
}

TEST_F(MyLocationViewTest, TheLocationServiceRunsOnlyWhileThePositionIsShown) {
    QIVMapView* map = replaying(standingStill(m_logs, kWestOakland.target(), 0.0, 5.0));
    QSignalSpy fixes(map, &QIVMapView::myLocationChanged);
    EXPECT_FALSE(manager(map)->isActive());
    EXPECT_FALSE(fixes.wait(1500)) << "positions came while none was wanted";

    showFirstFix(map);
    EXPECT_TRUE(manager(map)->isActive());
    const QGeoCoordinate at = map->myLocation().coordinate();
    EXPECT_TRUE(near(colourAt(map, at), kDotBlue, 30));

    map->setMyLocationEnabled(false);
    EXPECT_FALSE(manager(map)->isActive());
    ASSERT_TRUE(waitForComplete(map));
    EXPECT_FALSE(near(colourAt(map, at), kDotBlue, 30)) << "the dot stayed";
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

// Camera animations of a real map view: where they end, the order of the
// callbacks they cause, and what cancels them.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MapViewTest.h"

namespace {

const QIVCameraPosition kStart = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);
const QIVCameraPosition kTarget(QGeoCoordinate(-34.89, -56.17), 15.0f, 30.0, 10.0);
// Long enough for several steps on a software renderer.
constexpr double kSeconds = 1.0;

void expectAt(const QIVCameraPosition& seen, const QIVCameraPosition& expected) {
    EXPECT_NEAR(seen.target().latitude(), expected.target().latitude(), 1e-9);
    EXPECT_NEAR(seen.target().longitude(), expected.target().longitude(), 1e-9);
    EXPECT_FLOAT_EQ(seen.zoom(), expected.zoom());
    EXPECT_DOUBLE_EQ(seen.bearing(), expected.bearing());
    EXPECT_DOUBLE_EQ(seen.viewingAngle(), expected.viewingAngle());
}

}  // namespace

class MapViewAnimationViewTest : public MapViewTest {
protected:
    // Names the delegate callbacks in the order they arrive.
    void record(QIVMapView* map) {
        connect(map, &QIVMapView::willMove, [this] { m_calls.push_back("willMove"); });
        connect(map, &QIVMapView::didChangeCameraPosition, [this] { m_calls.push_back("didChange"); });
        connect(map, &QIVMapView::idleAtCameraPosition, [this] { m_calls.push_back("idle"); });
    }
    template <typename Signal>
    void connect(QIVMapView* map, Signal signal, std::function<void()> slot) {
        QObject::connect(map, signal, map, std::move(slot));
    }

    std::vector<std::string> m_calls;
};

TEST_F(MapViewAnimationViewTest, EndsExactlyAtItsTargetWithTheCallbacksInOrder) {
    QIVMapView* map = showMap(kStart);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    record(map);
    QSignalSpy idle(map, &QIVMapView::idleAtCameraPosition);

    map->animateToCameraPosition(kTarget, 0.5);
    ASSERT_TRUE(map->isAnimating());
    ASSERT_TRUE(idle.wait(kCompleteMs));

    expectAt(map->camera(), kTarget);
    expectAt(idle.first().first().value<QIVCameraPosition>(), kTarget);
    EXPECT_FALSE(map->isAnimating());
    // Steps tell that the camera will move; the report of where it went
    // follows once, then the idle report.
    ASSERT_GE(m_calls.size(), 3u);
    EXPECT_EQ(m_calls.front(), "willMove");
    EXPECT_EQ(m_calls[m_calls.size() - 2], "didChange");
    EXPECT_EQ(m_calls.back(), "idle");
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "didChange"), 1);
}

TEST_F(MapViewAnimationViewTest, ATouchCancelsItWhereItIs) {
    QIVMapView* map = showMap(kStart);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    QSignalSpy animating(map, &QIVMapView::animatingChanged);

    map->animateToCameraPosition(kTarget, 30.0);
    QTest::qWait(300);
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(map, screen).press(0, QPoint(100, 100));
    QTest::touchEvent(map, screen).release(0, QPoint(100, 100));

    EXPECT_FALSE(map->isAnimating());
    ASSERT_EQ(animating.count(), 2);
    EXPECT_FALSE(animating.last().first().toBool());
    const QIVCameraPosition stopped = map->camera();
    EXPECT_NE(stopped, kTarget);
    QTest::qWait(300);
    EXPECT_EQ(map->camera(), stopped);
}

TEST_F(MapViewAnimationViewTest, NoDurationMovesAtOnce) {
    QIVMapView* map = showMap(kStart);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();

    map->animateToCameraPosition(kTarget, 0.0);

    EXPECT_FALSE(map->isAnimating());
    expectAt(map->camera(), kTarget);
}

// Each animation form, from one start camera, checked by the camera it ends
// at and by what the cameras on its way show: the bearing's short way
// round, and the zoom-out profile of long moves only.
TEST_F(MapViewAnimationViewTest, EachFormEndsAtItsCameraTheShortWayRound) {
    const QGeoCoordinate montevideo(-34.906, -56.20);
    const QGeoCoordinate astana(51.128, 71.43);
    const QIVCameraPosition turned(montevideo, 14, 350, 20);
    struct Case {
        const char* what;
        QIVCameraPosition start;
        std::function<void(QIVMapView*)> animate;
        QIVCameraPosition end;
        // The level a long move zooms out to on its way, if it flies the
        // zoom-out profile.
        std::optional<float> bestZoom;
    };
    const Case cases[] = {
        {"to a camera, bearing 350 to 10 through north", turned,
         [&](QIVMapView* map) { map->animateToCameraPosition(QIVCameraPosition(montevideo, 14, 10, 20), kSeconds); },
         QIVCameraPosition(montevideo, 14, 10, 20), std::nullopt},
        {"to a location: bearing and tilt back to 0", turned,
         [&](QIVMapView* map) { map->animateToLocation(QGeoCoordinate(-34.89, -56.17), kSeconds); },
         QIVCameraPosition(QGeoCoordinate(-34.89, -56.17), 14, 0, 0), std::nullopt},
        {"to a zoom: bearing and tilt back to 0", turned, [&](QIVMapView* map) { map->animateToZoom(16, kSeconds); },
         QIVCameraPosition(montevideo, 16, 0, 0), std::nullopt},
        {"to a bearing, keeping the tilt", turned, [&](QIVMapView* map) { map->animateToBearing(200, kSeconds); },
         QIVCameraPosition(montevideo, 14, 200, 20), std::nullopt},
        {"to a viewing angle, keeping the bearing", turned,
         [&](QIVMapView* map) { map->animateToViewingAngle(5, kSeconds); }, QIVCameraPosition(montevideo, 14, 350, 5),
         std::nullopt},
        {"with an update that sets target and zoom", QIVCameraPosition(montevideo, 14, 0, 0),
         [&](QIVMapView* map) {
             map->animateWithCameraUpdate(QIVCameraUpdate::setTarget(QGeoCoordinate(-34.9, -56.19), 15), kSeconds);
         },
         QIVCameraPosition(QGeoCoordinate(-34.9, -56.19), 15, 0, 0), std::nullopt},
        {"across the world: out to a level where both ends are near, then in", QIVCameraPosition(montevideo, 14, 0, 0),
         [&](QIVMapView* map) { map->animateToCameraPosition(QIVCameraPosition(astana, 14, 0, 0), kSeconds); },
         QIVCameraPosition(astana, 14, 0, 0), 2.0f},
        {"a long move due north only: no zoom-out profile", QIVCameraPosition(QGeoCoordinate(-30, -56.2), 10, 0, 0),
         [&](QIVMapView* map) {
             map->animateToCameraPosition(QIVCameraPosition(QGeoCoordinate(30, -56.2), 12, 0, 0), kSeconds);
         },
         QIVCameraPosition(QGeoCoordinate(30, -56.2), 12, 0, 0), std::nullopt},
    };
    QIVMapView* map = showMap(kStart);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->moveCamera(QIVCameraUpdate::setCamera(c.start));
        std::vector<QIVCameraPosition> way;
        const QMetaObject::Connection watching = QObject::connect(
            map, &QIVMapView::cameraChanged, map, [&way](const QIVCameraPosition& camera) { way.push_back(camera); });
        QSignalSpy idle(map, &QIVMapView::idleAtCameraPosition);
        c.animate(map);
        ASSERT_TRUE(idle.wait(kCompleteMs));
        QObject::disconnect(watching);

        expectAt(map->camera(), c.end);
        ASSERT_GT(way.size(), 2u) << "the camera moved in steps";
        const auto lowest =
            std::min_element(way.begin(), way.end(), [](const auto& a, const auto& b) { return a.zoom() < b.zoom(); });
        if (c.bestZoom) {
            // Out to the level where both ends are near, never further (a
            // slow frame may skip the steps that stand at that level).
            EXPECT_GE(lowest->zoom(), *c.bestZoom - 1e-3);
            EXPECT_LT(lowest->zoom(), std::min(c.start.zoom(), c.end.zoom()) - 4) << "zoomed out on the way";
        } else {
            EXPECT_GE(lowest->zoom(), std::min(c.start.zoom(), c.end.zoom()) - 1e-3) << "no zoom-out on the way";
        }
        for (const QIVCameraPosition& step : way) EXPECT_LE(step.viewingAngle(), 30.0);
        // Every bearing on the way lies on the short arc from start to end.
        const auto turn = [](double from, double to) { return std::remainder(to - from, 360.0); };
        const double arc = turn(c.start.bearing(), c.end.bearing());
        for (const QIVCameraPosition& step : way) {
            const double turned = turn(c.start.bearing(), step.bearing());
            EXPECT_LE(std::abs(turned), std::abs(arc) + 1e-6) << "bearing " << step.bearing();
            EXPECT_GE(turned * arc, -1e-6) << "bearing " << step.bearing() << " turns the long way";
        }
    }
}

// An update with a zoom step is changed into the zoom it leads to.
TEST_F(MapViewAnimationViewTest, AnAnimatedZoomStepIsAnsweredAsTheZoomItLeadsTo) {
    QIVMapView* map = showMap(kStart);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    QSignalSpy idle(map, &QIVMapView::idleAtCameraPosition);
    const QIVCameraUpdate answered = map->animateWithCameraUpdate(QIVCameraUpdate::zoomIn(), kSeconds);
    EXPECT_EQ(answered.delta, 0.0);
    EXPECT_FLOAT_EQ(float(answered.zoom), kStart.zoom() + 1);
    ASSERT_TRUE(idle.wait(kCompleteMs));
    EXPECT_FLOAT_EQ(map->camera().zoom(), kStart.zoom() + 1);
}

// Camera animations of a real map view: where they end, the order of the
// callbacks they cause, and what cancels them.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MapViewTest.h"

namespace {

const QIVCameraPosition kStart = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 14);
const QIVCameraPosition kTarget(QGeoCoordinate(-34.89, -56.17), 15.0f, 30.0, 10.0);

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

// Fingers on a real map view's markers: a tap on a pin or its info window
// is the marker's, not the map's, and a drag that starts on the map goes on panning when it
// passes under a pin.
#include <gtest/gtest.h>

#include <QLineF>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "MapViewTest.h"
#include "QIVMarker.h"
#include "TouchDriver.h"

namespace {

class MarkerTouchViewTest : public MapViewTest {
protected:
    // Longer than a double tap's wait, after which a map tap would have
    // been reported.
    static constexpr int kTapSettleMs = 800;

    void SetUp() override {
        MapViewTest::SetUp();
        if (IsSkipped()) return;
        m_map = showMap(QIVCameraPosition::cameraWithLatitude(30, -40, 6));
        ASSERT_TRUE(waitForComplete(m_map)) << m_map->errorString().toStdString();
        m_marker.reset(QIVMarker::markerWithPosition(m_map->coordinateForPoints(kPin)));
        m_marker->setTitle("Pin");
        m_marker->setMap(m_map);
        ASSERT_TRUE(waitForComplete(m_map));
    }
    void TearDown() override {
        m_marker.reset();
        MapViewTest::TearDown();
    }

    // The marker's ground anchor, in the map's points.
    static inline const QPointF kPin{240, 200};
    QIVMapView* m_map = nullptr;
    std::unique_ptr<QIVMarker> m_marker;
};

TEST_F(MarkerTouchViewTest, AFingerTapOnAPinSelectsItsMarkerAndIsNoMapTap) {
    qRegisterMetaType<QIVMarker*>();
    QSignalSpy markerTaps(m_map, &QIVMapView::didTapMarker);
    QSignalSpy mapTaps(m_map, &QIVMapView::didTapAtCoordinate);
    TouchDriver finger(m_map);
    // The default pin stands above its ground anchor.
    finger.tap({kPin - QPointF(0, 12)});
    QTest::qWait(kTapSettleMs);
    ASSERT_EQ(markerTaps.count(), 1);
    EXPECT_EQ(markerTaps.at(0).at(0).value<QIVMarker*>(), m_marker.get());
    EXPECT_EQ(m_map->selectedMarker(), m_marker.get());
    EXPECT_EQ(mapTaps.count(), 0);

    // Beside the pin's image the finger taps the map.
    finger.tap({kPin + QPointF(60, 0)});
    QTest::qWait(kTapSettleMs);
    EXPECT_EQ(markerTaps.count(), 1);
    EXPECT_EQ(mapTaps.count(), 1);
}

TEST_F(MarkerTouchViewTest, FingersOnAnInfoWindowTapOrLongPressItAndNeverTheMap) {
    qRegisterMetaType<QIVMarker*>();
    m_marker->selectedMarker();
    QWidget* window = m_marker->infoWindowView();
    ASSERT_TRUE(window && window->isVisible());
    QSignalSpy taps(m_map, &QIVMapView::didTapInfoWindowOfMarker);
    QSignalSpy longPresses(m_map, &QIVMapView::didLongPressInfoWindowOfMarker);
    QSignalSpy mapTaps(m_map, &QIVMapView::didTapAtCoordinate);
    QSignalSpy mapLongPresses(m_map, &QIVMapView::didLongPressAtCoordinate);
    const QPointF inside = QPointF(window->geometry().center().x(), window->geometry().top() + 8);
    TouchDriver finger(m_map);
    finger.tap({inside});
    finger.press({inside});
    QTest::qWait(int(QIVMarker::kTapMilliseconds) + 200);
    finger.release();
    QTest::qWait(kTapSettleMs);
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).value<QIVMarker*>(), m_marker.get());
    EXPECT_EQ(longPresses.count(), 1);
    EXPECT_EQ(mapTaps.count(), 0);
    EXPECT_EQ(mapLongPresses.count(), 0);
}

TEST_F(MarkerTouchViewTest, ADragFromTheMapPansOnUnderAPin) {
    QSignalSpy markerTaps(m_map, &QIVMapView::didTapMarker);
    const QPointF from = kPin + QPointF(-150, -12);
    const QPointF to = kPin + QPointF(100, -12);
    const QGeoCoordinate grabbed = m_map->coordinateForPoints(from);
    TouchDriver finger(m_map);
    finger.press({from});
    finger.moveTo({to}, 12);
    EXPECT_LT(QLineF(m_map->pointForCoordinate(grabbed), to).length(), 2.0) << "the ground stayed under the finger";
    finger.release();
    EXPECT_EQ(markerTaps.count(), 0);
}

}  // namespace

// What an application takes back from a real map view: every overlay at
// once, and the memory the map can make again on a low-memory warning.
#include <gtest/gtest.h>

#include <memory>

#include "MapViewTest.h"
#include "QIVMarker.h"
#include "QIVMutablePath.h"
#include "QIVPolygon.h"

namespace {

using MapViewReleaseViewTest = MapViewTest;

// The share of pixels whose colours differ between two images of one size.
double differingShare(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return double(differing) / (a.width() * a.height());
}

TEST_F(MapViewReleaseViewTest, ClearTakesEveryOverlayOffTheMap) {
    QIVMapView* map = showMap(QIVCameraPosition::cameraWithLatitude(30, -40, 6));
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    const QColor ocean = colourAt(map, QGeoCoordinate(30, -40));
    QIVMutablePath square;
    for (const QPointF& corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        square.addCoordinate(QGeoCoordinate(30 + corner.y(), -40 + corner.x()));
    }
    std::unique_ptr<QIVPolygon> polygon(QIVPolygon::polygonWithPath(square));
    polygon->setFillColor(Qt::red);
    polygon->setMap(map);
    std::unique_ptr<QIVMarker> marker(QIVMarker::markerWithPosition(QGeoCoordinate(31, -38)));
    marker->setMap(map);
    ASSERT_TRUE(waitForComplete(map));
    ASSERT_FALSE(near(colourAt(map, QGeoCoordinate(30, -40)), ocean)) << "the polygon is drawn";

    map->clear();
    EXPECT_EQ(polygon->map(), nullptr);
    EXPECT_EQ(marker->map(), nullptr);
    EXPECT_TRUE(map->markers().isEmpty());
    EXPECT_FALSE(marker->pinView() && marker->pinView()->isVisible());
    ASSERT_TRUE(waitForComplete(map));
    EXPECT_TRUE(near(colourAt(map, QGeoCoordinate(30, -40)), ocean)) << "the polygon is gone";
}

// The caches go with the GL context current, so the map draws the same
// picture again from the tiles.
TEST_F(MapViewReleaseViewTest, AfterReleasingMemoryTheMapDrawsTheSamePictureAgain) {
    QIVMapView* map = showMap(QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 16));
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    // Labels fade in over a few frames: a settled picture first.
    QTest::qWait(1000);
    map->update();
    ASSERT_TRUE(waitForComplete(map));
    const QImage before = map->grabFramebuffer();

    map->releaseMemory();
    ASSERT_TRUE(waitForComplete(map));
    QTest::qWait(1000);
    map->update();
    ASSERT_TRUE(waitForComplete(map));
    EXPECT_LT(differingShare(before, map->grabFramebuffer()), 0.01);
}

}  // namespace

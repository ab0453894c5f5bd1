// Map views as widgets among others: two in one window, and one moved to
// another window (its GL context goes and comes back); the kit they share
// starts once.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVBoxLayout>

#include "Initializer.h"
#include "MapViewTest.h"
#include "QIVServices.h"

namespace {
const QGeoCoordinate kOcean(30, -40);
const QGeoCoordinate kLand(58.4, 13.3);
}  // namespace

using MapViewWindowsViewTest = MapViewTest;

TEST_F(MapViewWindowsViewTest, TwoViewsDrawTheirOwnPlacesAndHearOnlyTheirOwnCallbacks) {
    QIVMapView* ocean = showMap(QIVCameraPosition::cameraWithTarget(kOcean, 3));
    QIVMapView* land = showMap(QIVCameraPosition::cameraWithTarget(kLand, 6));
    ASSERT_TRUE(waitForComplete(ocean)) << ocean->errorString().toStdString();
    ASSERT_TRUE(land->isReady() || QSignalSpy(land, &QIVMapView::readyChanged).wait(kCompleteMs));
    QSignalSpy landComplete(land, &QIVMapView::frameComplete);
    land->update();
    ASSERT_TRUE(landComplete.wait(kCompleteMs));

    EXPECT_TRUE(near(colourAt(ocean, kOcean), dayArea("ocean", 3)));
    EXPECT_TRUE(near(colourAt(land, kLand), dayArea("land", 6)));

    QSignalSpy oceanOut(ocean, &QIVMapView::onOutofArea);
    QSignalSpy landOut(land, &QIVMapView::onOutofArea);
    land->setMovableRegion(QIVCoordinateBounds(QGeoCoordinate(58, 13), QGeoCoordinate(59, 14)));
    land->moveCamera(QIVCameraUpdate::setTarget(QGeoCoordinate(40, 0)));
    ASSERT_TRUE(landOut.wait(20000));
    ocean->update();
    EXPECT_TRUE(waitForComplete(ocean));
    EXPECT_EQ(landOut.count(), 1);
    EXPECT_EQ(oceanOut.count(), 0);
}

TEST_F(MapViewWindowsViewTest, KeepsDrawingInAnotherWindow) {
    QIVMapView* map = showMap(QIVCameraPosition::cameraWithTarget(kOcean, 3));
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();

    QWidget other;
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(map);
    other.show();
    map->update();

    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    EXPECT_TRUE(map->isReady());
    EXPECT_TRUE(near(colourAt(map, kOcean), dayArea("ocean", 3)));
    delete map;
}

// The kit starts once for the process: a second start-up, even with other
// folders, answers success at once and keeps what the first one found.
TEST_F(MapViewWindowsViewTest, AStartUpAfterTheKitStartedKeepsTheFirst) {
    QIVMapView* map = showMap(QIVCameraPosition::cameraWithLatitude(30, -40, 3));
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    ASSERT_TRUE(QIVServices::isInitialized());
    const auto first = qiv::Initializer::current();
    EXPECT_TRUE(QIVServices::initialize("/nonexistent/data", "/nonexistent/cache", "", "/nonexistent/ca.pem", 160, 1,
                                        "127.0.0.1:9"));
    EXPECT_EQ(qiv::Initializer::current(), first);
    EXPECT_EQ(QIVServices::sharedService()->startupStatus(), 0) << "no start-up ran against the closed port";
}

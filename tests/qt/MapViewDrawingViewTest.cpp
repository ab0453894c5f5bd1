// A real map view draws the demo data: the design's colours where the
// geodata says ocean and land are, read back from the widget's framebuffer;
// and whether a place holds map content.
#include <gtest/gtest.h>

#include <future>

#include "MapViewTest.h"

namespace {

struct ColouredPlace {
    const char* what;
    QIVCameraPosition camera;
    QGeoCoordinate place;
    // The day set's area there, at the camera's level.
    const char* category;
    int level;
};

const ColouredPlace kPlaces[] = {
    {"ocean in the Atlantic, level 3", QIVCameraPosition::cameraWithLatitude(30, -40, 3), QGeoCoordinate(30, -40),
     "ocean", 3},
    {"land south of Lake Vaenern, level 6", QIVCameraPosition::cameraWithLatitude(58.4, 13.3, 6),
     QGeoCoordinate(58.4, 13.3), "land", 6},
};

}  // namespace

using MapViewDrawingViewTest = MapViewTest;

TEST_F(MapViewDrawingViewTest, OceanAndLandShowTheirColoursOnceComplete) {
    QIVMapView* map = showMap(kPlaces[0].camera);
    // The suite also runs with QT_SCALE_FACTOR=2: the map draws every
    // device pixel there, and the colour checks read device pixels.
    const double scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    EXPECT_DOUBLE_EQ(map->devicePixelRatioF(), scale);
    EXPECT_EQ(map->grabFramebuffer().size(), map->size() * scale);
    for (const ColouredPlace& expected : kPlaces) {
        SCOPED_TRACE(expected.what);
        map->moveCamera(QIVCameraUpdate::setCamera(expected.camera));
        ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
        const QColor seen = colourAt(map, expected.place);
        EXPECT_TRUE(near(seen, dayArea(expected.category, expected.level))) << "seen " << seen.name().toStdString();
    }
}

TEST_F(MapViewDrawingViewTest, AttributionNamesTheSourcesOfWhatIsInView) {
    const QString naturalEarth = QStringLiteral("Made with Natural Earth");
    const QString openStreetMap = QStringLiteral("© OpenStreetMap contributors, ODbL 1.0");
    QIVMapView* map = showMap(kPlaces[0].camera);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    EXPECT_EQ(map->attribution(), QStringList{naturalEarth});

    map->moveCamera(QIVCameraUpdate::setCamera(QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 16)));
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    const QStringList oldTown = map->attribution();
    EXPECT_TRUE(oldTown.contains(openStreetMap)) << oldTown.join(" | ").toStdString();
    EXPECT_TRUE(oldTown.contains(naturalEarth)) << oldTown.join(" | ").toStdString();
    EXPECT_EQ(oldTown.size(), 2);
}

// The area question runs on a worker and asks the kit's service, so the
// view may go while it waits; a tile the service lacks is unknown, never
// "no content".
TEST_F(MapViewDrawingViewTest, MapAreaAnswersFromAWorkerAlsoWhileTheViewGoes) {
    QIVMapView* map = showMap(kPlaces[0].camera);
    ASSERT_TRUE(waitForComplete(map)) << map->errorString().toStdString();
    const struct {
        const char* what;
        QGeoCoordinate place;
        float zoom;
        int answer;
    } cases[] = {
        {"Montevideo's old town at 16", QGeoCoordinate(-34.906, -56.20), 16, 2},
        {"the South Pacific at 16, beyond the demo data", QGeoCoordinate(-45, -130), 16, 0},
    };
    for (const auto& c : cases) {
        std::future<int> answer = std::async(std::launch::async, [&] { return map->checkMapArea(c.place, c.zoom); });
        EXPECT_EQ(answer.get(), c.answer) << c.what;
    }
    std::future<int> late =
        std::async(std::launch::async, [map, &cases] { return map->checkMapArea(cases[0].place, cases[0].zoom); });
    delete map;
    EXPECT_EQ(late.get(), 2);
}

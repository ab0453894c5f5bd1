// The engine's my-location objects: the accuracy circle is a ground circle
// in metres around the latest position, whenever it is shown.
#include <gtest/gtest.h>

#include "GLCircleObject.h"
#include "UnitConvertor.h"
#include "UserObjectStore.h"

namespace {

using qiv::UserObjectStore;

struct Circle {
    double x = 0.0, y = 0.0;
    // Metres from the centre to the rim at 0 degrees, at the centre's latitude.
    double radiusMetres = 0.0;
    bool shown = false;
};

// The accuracy circle as the next frame registers it.
Circle accuracyCircle(UserObjectStore& store) {
    Circle circle;
    store.withObjects([&circle](const UserObjectStore::Objects& objects) {
        circle.shown = objects.accuracyCircle->getVisibleFlag();
        // Every point goes in, whether or not it lies in a view.
        objects.accuracyCircle->registrateUserData();
        const std::vector<double>& points = objects.accuracyCircle->getWorldPoints();
        if (points.size() < 6) return;
        // x, y, 0 per vertex: the centre, then the rim from 360 degrees.
        circle.x = points[0];
        circle.y = points[1];
        const double latitude = qiv::UnitConvertor::FourByte2LatLng(points[0], points[1]).latitude;
        circle.radiusMetres = qiv::UnitConvertor::FourByte2Meter(latitude, points[3] - points[0]);
    });
    return circle;
}

TEST(MyLocationObjectsTest, TheAccuracyCircleIsMetresOnTheGroundAtAnyLatitude) {
    for (const double latitude : {0.0, 35.0, 60.0}) {
        UserObjectStore store;
        store.setMyLocationEnable(true, true);
        store.setMyLocation(qiv::LatLng(latitude, 139.0), 0.0, 50.0);
        const Circle circle = accuracyCircle(store);
        EXPECT_TRUE(circle.shown);
        EXPECT_NEAR(circle.radiusMetres, 50.0, 0.05) << "at " << latitude;
    }
}

TEST(MyLocationObjectsTest, ACircleShownAgainSurroundsTheLatestPosition) {
    UserObjectStore store;
    store.setMyLocationEnable(true, true);
    store.setMyLocation(qiv::LatLng(35.0, 139.0), 0.0, 50.0);
    // Hidden while the device moves on and its accuracy changes.
    store.setMyLocationEnable(true, false);
    const qiv::LatLng moved(35.01, 139.01);
    store.setMyLocation(moved, 0.0, 80.0);
    EXPECT_FALSE(accuracyCircle(store).shown);

    store.setMyLocationEnable(true, true);
    const Circle circle = accuracyCircle(store);
    EXPECT_TRUE(circle.shown);
    const std::array<double, 2> expected = qiv::UserDataController::worldOf(moved);
    EXPECT_NEAR(circle.x, expected[0], 1.0);
    EXPECT_NEAR(circle.y, expected[1], 1.0);
    EXPECT_NEAR(circle.radiusMetres, 80.0, 0.05);
}

}  // namespace

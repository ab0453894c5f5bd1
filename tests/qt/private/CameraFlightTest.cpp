// The path of an animated camera move.
#include <gtest/gtest.h>

#include "CameraFlight.h"

namespace {
// Builds a camera at a coordinate, with bearing and viewing angle defaulting to 0.
QIVCameraPosition at(double latitude, double longitude, float zoom, double bearing = 0, double angle = 0) {
    return QIVCameraPosition(QGeoCoordinate(latitude, longitude), zoom, bearing, angle);
}
}  // namespace

TEST(CameraFlightTest, BearingTurnsTheShortWayRound) {
    const struct {
        double from;
        double to;
        double delta;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 100, 10}};
    for (const auto& c : cases) {
        const CameraFlight flight(at(0, 0, 10, c.from), at(0, 0, 10, c.to), 10);
        EXPECT_DOUBLE_EQ(flight.bearingDelta(), c.delta) << c.from << " to " << c.to;
    }
}

TEST(CameraFlightTest, LongMovesZoomOutAndBackIn) {
    const CameraFlight flight(at(0, 0, 14), at(10, 10, 15), 6);
    ASSERT_TRUE(flight.fliesOut());
    EXPECT_FLOAT_EQ(flight.at(0.0).zoom(), 14);
    // The expected zooms fit a straight fall from 14 to the third argument, 6, by rate 0.4 and a
    // climb from 6 to 15 after 0.6: at 0.8, halfway up the climb, 6 + 9 / 2 = 10.5.
    EXPECT_FLOAT_EQ(flight.at(0.2).zoom(), 10);
    EXPECT_FLOAT_EQ(flight.at(0.5).zoom(), 6);
    EXPECT_FLOAT_EQ(flight.at(0.8).zoom(), 10.5);
    EXPECT_FLOAT_EQ(flight.at(1.0).zoom(), 15);
}

TEST(CameraFlightTest, MovesAlongOneAxisZoomLinearly) {
    const CameraFlight northOnly(at(0, 0, 14), at(10, 0, 16), 6);
    EXPECT_FALSE(northOnly.fliesOut());
    EXPECT_FLOAT_EQ(northOnly.at(0.5).zoom(), 15);
}

TEST(CameraFlightTest, StepsNeverTiltBeyondTheLimit) {
    const CameraFlight flight(at(0, 0, 10, 0, 0), at(0, 0, 10, 0, 30), 10);
    for (double rate = 0; rate <= 1.0; rate += 0.1) EXPECT_LE(flight.at(rate).viewingAngle(), 30.0);
    EXPECT_DOUBLE_EQ(flight.at(0.5).viewingAngle(), 15.0);
}

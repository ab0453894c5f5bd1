// The pinch's scale and turn between two pairs of finger positions.
#include <gtest/gtest.h>

#include <cmath>

#include "RotatePinchGestureRecognizer.h"

using Pinch = RotatePinchGestureRecognizer;

TEST(RotatePinchMathTest, ScaleGrowsAThirdOfAPercentPerPointAndStaysPositive) {
    struct Case {
        double from;
        double to;
        double scale;
    };
    const Case cases[] = {
        {100, 130, 1.1},  // fingers 30 points further apart
        {100, 100, 1.0},  // unchanged
        {200, 140, 0.8},  // 60 points closer
        {400, 10,
         Pinch::kLeastScale},  // closing faster than 300 points: still a shrink, not 0 or less
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_NEAR(Pinch::scaleBetween({0, 0}, {c.from, 0}, {0, 0}, {c.to, 0}), c.scale, 1e-12);
    }
}

TEST(RotatePinchMathTest, TurnIsSignedDegreesAndNeverNaN) {
    // Clockwise on the screen (y down) is positive.
    EXPECT_NEAR(Pinch::turnBetween({0, 0}, {100, 0}, {0, 0}, {0, 100}), 90.0, 1e-9);
    EXPECT_NEAR(Pinch::turnBetween({0, 0}, {100, 0}, {0, 0}, {0, -100}), -90.0, 1e-9);
    EXPECT_NEAR(Pinch::turnBetween({0, 0}, {100, 0}, {0, 0}, {-50, 0}), 180.0, 1e-9);
    // A finger on the other: no direction, no turn.
    EXPECT_EQ(Pinch::turnBetween({5, 5}, {5, 5}, {0, 0}, {100, 0}), 0.0);
    // Long, nearly parallel lines whose ratio rounds past one.
    const double turn =
        Pinch::turnBetween({0.1, 0.3}, {4000.7, 1000.3}, {0.1, 0.3}, {4000.7, 1000.3});
    EXPECT_FALSE(std::isnan(turn));
    EXPECT_EQ(turn, 0.0);
    const double opposite =
        Pinch::turnBetween({0.1, 0.3}, {4000.7, 1000.3}, {4000.7, 1000.3}, {0.1, 0.3});
    EXPECT_FALSE(std::isnan(opposite));
    EXPECT_NEAR(std::fabs(opposite), 180.0, 1e-6);
}

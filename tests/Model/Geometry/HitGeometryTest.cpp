/*
 * Checks HitGeometry's hit tests against small hand-made shapes: a disc against an area with a
 * hole, the winding-number inside test, where a circle first meets a segment or polyline, and
 * point-on-segment and point-in-circle checks. lineOf builds every shape from coordinate pairs, so
 * each expectation can be traced by hand from the numbers shown.
 */
#include "HitGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qiv::HitGeometry;

namespace {

// Adds each pair as x then y, in the order given; an empty list gives a line with no coordinates.
GeoBaseLine lineOf(const std::vector<std::pair<double, double>>& points) {
    GeoBaseLine line;
    for (const auto& point : points) line.addCoord(point.first, point.second);
    return line;
}

// A closed 10 x 10 square with a closed 4 x 4 hole in its middle.
const GeoBaseLine kSquare = lineOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
// Both outlines repeat their first point at the end, which the winding-number test below needs.
const GeoBaseLine kHole = lineOf({{3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}});

TEST(HitGeometryTest, DiscAgainstAreaWithHole) {
    struct Case {
        const char* what;
        double x, y, r;
        bool hit;
    };
    const Case cases[] = {
        {"inside the area, away from the hole", 1.5, 1.5, 0.5, true},
        {"inside the hole, touching nothing", 5, 5, 1, false},
        {"inside the hole, reaching its edge", 5, 5, 2.5, true},
        {"outside, reaching the outline", 11, 5, 1.5, true},
        {"outside, short of the outline", 12, 5, 1.5, false},
        {"outside, a corner within the disc", 10.5, 10.5, 1, true},
    };
    for (const Case& c : cases) {
        // Tracing the cases: at (5,5) with radius 1 the disc spans 4..6 and stays inside the hole
        // 3..7, so it misses; radius 2.5 spans 2.5..7.5 and crosses the hole's edge. At (11,5)
        // radius 1.5 reaches x = 9.5, past the outline at 10, but from (12,5) it only reaches
        // 10.5. The corner (10,10) is about 0.71 from (10.5,10.5), inside radius 1.
        EXPECT_EQ(HitGeometry::circleInPolygon(kSquare, {kHole}, c.x, c.y, c.r), c.hit) << c.what;
    }
}

TEST(HitGeometryTest, WindingNumberNeedsTheClosingPoint) {
    EXPECT_TRUE(HitGeometry::withinWN(kSquare, 5, 5));
    EXPECT_FALSE(HitGeometry::withinWN(kSquare, 15, 5));
    // A single point encloses nothing, so even that point is outside.
    EXPECT_FALSE(HitGeometry::withinWN(lineOf({{0, 0}}), 0, 0));
}

TEST(HitGeometryTest, CircleCrossesASegmentNearerItsFirstEndFirst) {
    GeoDataPoint cross;
    ASSERT_TRUE(HitGeometry::findCrossPoint(5, 1, 2, 0, 0, 10, 0, cross));
    // The circle at (5,1) with radius 2 meets y = 0 where (x-5)^2 + 1 = 4, so x = 5 ± √3; the root
    // expected is the one nearer the segment's first end (0,0).
    EXPECT_NEAR(cross.x(), 5 - std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(cross.y(), 0, 1e-9);
    // From (5,3) the line y = 0 is 3 away, more than radius 2; from (20,0) the nearest segment
    // point (10,0) is 10 away.
    EXPECT_FALSE(HitGeometry::findCrossPoint(5, 3, 2, 0, 0, 10, 0, cross)) << "too far";
    EXPECT_FALSE(HitGeometry::findCrossPoint(20, 0, 2, 0, 0, 10, 0, cross)) << "beyond the end";
    ASSERT_TRUE(HitGeometry::findCrossPoint(3, 3, 1, 0, 0, 10, 10, cross)) << "slanted";
    // The crossing lies on the diagonal y = x, so its x and y are equal.
    EXPECT_NEAR(cross.x() - cross.y(), 0, 1e-9);

    int segment = -1;
    ASSERT_TRUE(HitGeometry::findCrossPointOnPolyLine(lineOf({{0, 0}, {10, 0}, {10, 10}}), segment, cross,
                                                      11, 5, 1.5));
    // The disc at (11,5) with radius 1.5 misses the first segment along y = 0 (about 5.1 away) and
    // reaches the second along x = 10 (1 away), so the zero-based index is 1.
    EXPECT_EQ(segment, 1);
}

TEST(HitGeometryTest, PointsOnSegmentsAndInCircles) {
    EXPECT_TRUE(HitGeometry::isPointOnSegment(0, 0, 0, 0, 10, 0));
    EXPECT_TRUE(HitGeometry::isPointOnSegment(4, 0, 0, 0, 10, 0));
    EXPECT_FALSE(HitGeometry::isPointOnSegment(11, 0, 0, 0, 10, 0));
    // A segment whose ends are both (2,2) does not contain (1,1).
    EXPECT_FALSE(HitGeometry::isPointOnSegment(1, 1, 2, 2, 2, 2));
    // (3,4) is exactly 5 from the origin, so a point on the circle counts as inside, and the line
    // hits although its first point (9,9) is far outside; (3,4.1) lies just beyond.
    EXPECT_TRUE(HitGeometry::pointInCircle(lineOf({{9, 9}, {3, 4}}), 0, 0, 5));
    EXPECT_FALSE(HitGeometry::pointInCircle(lineOf({{9, 9}, {3, 4.1}}), 0, 0, 5));
}

}  // namespace

/*
 * Tests the ear-clipping triangulator on simple rings of flat x, y values. Each triangulation must
 * cover its ring's area exactly with triangles that lie inside it, whatever the winding, the
 * repeated points or the coordinate scale. Further tests pin down edge cases: appending to
 * existing output, refusing degenerate rings and stopping on rings that have no ears. They also
 * cover the orientation, point-in-triangle and collinearity helpers the triangulator exposes. The
 * area and inside checks come from the plane geometry helpers in GeometryChecks.h.
 */
#include "EarClipping.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "GeometryChecks.h"

using namespace qiv;

namespace {

// One parameterised case holds the ring given to the triangulator and the outline its triangles
// are judged against. This lets reversed and repeated-point variants be checked against the plain
// shape.
struct RingCase {
    std::string name;
    std::vector<double> ring;  // flat x, y
    std::vector<double> outline;  // the area the triangles must cover
};

// Reverses the point order while keeping each x, y pair together, e.g. {0,0, 0,10, 10,10, 10,0}
// becomes {10,0, 10,10, 0,10, 0,0}. The bound i >= 2 stops the loop before the unsigned index
// would wrap below zero.
std::vector<double> reversedRing(const std::vector<double>& ring) {
    std::vector<double> out;
    for (size_t i = ring.size(); i >= 2; i -= 2) {
        out.push_back(ring[i - 2]);
        out.push_back(ring[i - 1]);
    }
    return out;
}

// The square (0,0)-(100,100) with a 40 x 40 hole in its middle, joined to
// the outer edge by a channel 2 units wide: one simple ring whose area
// excludes the hole.
const std::vector<double> kKeyhole = {0, 0,  100, 0,  100, 100, 51, 100, 51, 70, 70, 70,
                                      70, 30, 30, 30, 30, 70, 49, 70, 49, 100, 0, 100};

// Each outline is the plain shape. The keyhole must therefore total 10000 - 1600 - 60 = 8340: the
// square, less its 40 x 40 hole and the 2 x 30 channel.
std::vector<RingCase> ringCases() {
    const std::vector<double> square = {0, 0, 0, 10, 10, 10, 10, 0};
    const std::vector<double> lShape = {0, 0, 20, 0, 20, 10, 10, 10, 10, 30, 0, 30};
    const std::vector<double> comb = {0, 0, 50, 0, 50, 40, 40, 40, 40, 10, 30, 10,
                                      30, 40, 20, 40, 20, 10, 10, 10, 10, 40, 0, 40};
    const std::vector<double> star = {50, 0, 61, 35, 98, 35, 68, 57, 79, 91,
                                      50, 70, 21, 91, 32, 57, 2, 35, 39, 35};
    const std::vector<double> collinearEdges = {0, 0, 5, 0, 10, 0, 10, 5, 10, 10, 5, 10, 0, 10, 0, 5};
    std::vector<double> closedSquare = square;
    closedSquare.insert(closedSquare.end(), {0, 0});
    // Repeats appear both inside the ring and at its close, while the outline stays the plain
    // square.
    const std::vector<double> withRepeats = {0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 10, 0, 0, 0};
    std::vector<double> worldScale;
    // The L is scaled by 1000 and shifted by 3e9, so it spans 3000000000 .. 3000030000 and its
    // area grows from 400 to 4e8. The area tolerance below is relative, so it grows with it.
    for (double v : lShape) worldScale.push_back(3000000000.0 + v * 1000.0);
    return {
        {"clockwise square", square, square},
        {"counter-clockwise square", reversedRing(square), square},
        {"closing point repeated", closedSquare, square},
        {"consecutive repeats", withRepeats, square},
        {"concave L", lShape, lShape},
        {"concave L counter-clockwise", reversedRing(lShape), lShape},
        {"comb with deep notches", comb, comb},
        {"star", star, star},
        {"collinear points on the edges", collinearEdges, collinearEdges},
        {"keyhole around a hole", kKeyhole, kKeyhole},
        {"world coordinates near 2^32", worldScale, worldScale},
    };
}

// gtest calls this to print a parameter in failure messages, so only the case name appears.
void PrintTo(const RingCase& c, std::ostream* out) {
    *out << c.name;
}

class EarClippingRingTest : public ::testing::TestWithParam<RingCase> {};

}  // namespace

// The triangles cover the ring exactly: their areas add up to the ring's
// area and each lies inside the ring, so none overlaps another or leaves it.
TEST_P(EarClippingRingTest, TrianglesCoverTheRingExactly) {
    const RingCase& c = GetParam();
    std::vector<GeoDataLine> triangles;
    ASSERT_TRUE(EarClipping::polygon_triangulate(c.ring, &triangles));

    double area = 0.0;
    for (const GeoDataLine& t : triangles) {
        ASSERT_EQ(t.getPtNum(), 3u);
        area += geometry::triangleArea(t.x(0), t.y(0), t.x(1), t.y(1), t.x(2), t.y(2));
        // The centroid of a non-flat triangle lies strictly inside it, so testing the centroid
        // with the even-odd check tells whether the triangle sits inside the outline.
        const double cx = (t.x(0) + t.x(1) + t.x(2)) / 3.0;
        const double cy = (t.y(0) + t.y(1) + t.y(2)) / 3.0;
        EXPECT_TRUE(geometry::insideRing(c.outline, cx, cy))
            << "triangle centred at " << cx << ", " << cy << " lies outside the ring";
    }
    // The tolerance is 1e-6 of the outline area, which keeps the world-scale case comparable with
    // the small ones.
    EXPECT_NEAR(area, geometry::ringArea(c.outline), 1e-6 * geometry::ringArea(c.outline));
}

INSTANTIATE_TEST_SUITE_P(Rings, EarClippingRingTest, ::testing::ValuesIn(ringCases()),
                         [](const auto& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so every other character becomes '_'; e.g. "world
                             // coordinates near 2^32" becomes world_coordinates_near_2_32. The
                             // unsigned char cast keeps isalnum defined for negative chars.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(EarClippingTest, KeyholeLeavesTheHoleUncovered) {
    std::vector<GeoDataLine> triangles;
    ASSERT_TRUE(EarClipping::polygon_triangulate(kKeyhole, &triangles));
    for (const GeoDataLine& t : triangles) {
        const std::vector<GeoBasePoint> corners = {GeoBasePoint(t.x(0), t.y(0)),
                                                   GeoBasePoint(t.x(1), t.y(1)),
                                                   GeoBasePoint(t.x(2), t.y(2))};
        // (50, 50) is the centre of the hole. Because point_in_triangle counts the border, no
        // triangle may even touch it.
        EXPECT_FALSE(EarClipping::point_in_triangle(GeoBasePoint(50, 50), corners));
    }
}

TEST(EarClippingTest, SquareGivesTwoTrianglesWhateverItsOrientation) {
    for (const auto& ring : {std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1},
                             std::vector<double>{0, 0, 0, 1, 1, 1, 1, 0}}) {
        std::vector<GeoDataLine> triangles;
        ASSERT_TRUE(EarClipping::polygon_triangulate(ring, &triangles));
        // A four-point ring gives 4 - 2 = 2 triangles in either winding.
        EXPECT_EQ(triangles.size(), 2u);
    }
}

TEST(EarClippingTest, RepeatedClosingPointTriangulatesLikeTheOpenRing) {
    const std::vector<double> open = {0, 0, 20, 0, 20, 10, 10, 10, 10, 30, 0, 30};
    std::vector<double> closed = open;
    closed.insert(closed.end(), {0, 0});
    std::vector<GeoDataLine> fromOpen;
    std::vector<GeoDataLine> fromClosed;
    ASSERT_TRUE(EarClipping::polygon_triangulate(open, &fromOpen));
    ASSERT_TRUE(EarClipping::polygon_triangulate(closed, &fromClosed));
    // The closing repeat must change nothing, so both lists compare equal element by element.
    EXPECT_EQ(fromOpen, fromClosed);
}

TEST(EarClippingTest, AppendsToTrianglesAlreadyThere) {
    std::vector<GeoDataLine> triangles(1);
    ASSERT_TRUE(EarClipping::polygon_triangulate({0, 0, 0, 1, 1, 1, 1, 0}, &triangles));
    // One default element was already present, plus the square's two triangles: the call appends
    // and does not clear.
    EXPECT_EQ(triangles.size(), 3u);
}

TEST(EarClippingTest, DegenerateRingsAreRefusedWithoutTriangles) {
    const std::vector<std::vector<double>> rings = {
        {},
        {5, 5},
        {0, 0, 1, 1},
        {0, 0, 1, 1, 0, 0},       // two points and the closing repeat
        {3, 3, 3, 3, 3, 3, 3, 3}, // one point repeated
        {0, 0, 1, 0, 1},          // an odd count: two whole points
    };
    for (const auto& ring : rings) {
        std::vector<GeoDataLine> triangles;
        // Each ring has fewer than three distinct whole points, so the call reports false and adds
        // nothing. The ring size is streamed to tell the failing case apart.
        EXPECT_FALSE(EarClipping::polygon_triangulate(ring, &triangles)) << ring.size();
        EXPECT_TRUE(triangles.empty());
    }
    EXPECT_FALSE(EarClipping::polygon_triangulate({0, 0, 1, 0, 0, 1}, nullptr));
}

TEST(EarClippingTest, ThreeCollinearPointsGiveOneFlatTriangle) {
    std::vector<GeoDataLine> triangles;
    // Exactly three points are accepted even when they are collinear, and they give one triangle
    // of zero area.
    ASSERT_TRUE(EarClipping::polygon_triangulate({0, 0, 1, 1, 2, 2}, &triangles));
    ASSERT_EQ(triangles.size(), 1u);
    const GeoDataLine& t = triangles[0];
    EXPECT_EQ(geometry::triangleArea(t.x(0), t.y(0), t.x(1), t.y(1), t.x(2), t.y(2)), 0.0);
}

TEST(EarClippingTest, RingsWithoutEarsStopInsteadOfLooping) {
    // More than three points on one line, and a self-crossing bow tie.
    const std::vector<std::vector<double>> rings = {
        {0, 0, 1, 0, 2, 0, 3, 0},
        {0, 0, 10, 10, 10, 0, 0, 10},
    };
    for (const auto& ring : rings) {
        std::vector<GeoDataLine> triangles;
        // The result is ignored here. The call only has to return, with at most n - 2 triangles,
        // which is 2 for these four-point rings.
        EarClipping::polygon_triangulate(ring, &triangles);
        EXPECT_LE(triangles.size(), ring.size() / 2 - 2);
    }
    std::vector<GeoDataLine> triangles;
    EXPECT_FALSE(EarClipping::polygon_triangulate({0, 0, 1, 0, 2, 0, 3, 0}, &triangles));
}

TEST(EarClippingTest, OrientationOfTurnsAndRings) {
    const GeoBasePoint a(0, 0), b(1, 0), left(1, 1), right(1, -1), ahead(2, 0);
    // (1, 1) lies left of the eastward turn a -> b, (1, -1) lies right of it and (2, 0) lies
    // straight ahead.
    EXPECT_EQ(EarClipping::orientation(a, b, left), EarClipping::LEFT);
    EXPECT_EQ(EarClipping::orientation(a, b, right), EarClipping::RIGHT);
    EXPECT_EQ(EarClipping::orientation(a, b, ahead), EarClipping::COLLINEAR);

    const std::vector<GeoBasePoint> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<GeoBasePoint> cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(EarClipping::polygon_orientation(ccw), EarClipping::COUNTER_CLOCKWISE);
    EXPECT_EQ(EarClipping::polygon_orientation(cw), EarClipping::CLOCKWISE);
    // A single point encloses no area and reports CLOCKWISE.
    EXPECT_EQ(EarClipping::polygon_orientation({{4, 4}}), EarClipping::CLOCKWISE);
}

TEST(EarClippingTest, PointInTriangleCountsTheBorder) {
    struct Case {
        GeoBasePoint p;
        bool inside;
    };
    // A right triangle with legs of 10 along the axes. Its hypotenuse is x + y = 10, so (5, 5)
    // lies on the border and (6, 6) lies beyond it.
    const std::vector<GeoBasePoint> triangle = {{0, 0}, {0, 10}, {10, 0}};
    const std::vector<Case> cases = {
        {{2, 2}, true},  {{0, 5}, true},    {{5, 5}, true},   {{0, 0}, true},
        {{10, 0}, true}, {{6, 6}, false},   {{-1, 2}, false}, {{2, -1}, false},
        {{0, 11}, false}, {{20, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EarClipping::point_in_triangle(c.p, triangle), c.inside) << c.p;
        // The same points tested against the reversed winding must give the same answers.
        const std::vector<GeoBasePoint> reversed = {triangle[2], triangle[1], triangle[0]};
        EXPECT_EQ(EarClipping::point_in_triangle(c.p, reversed), c.inside) << c.p << " reversed";
    }
}

TEST(EarClippingTest, RobustCollinearMeasuresFromTheLongestSide) {
    // The middle point may come second or third with the same result, since the measure uses the
    // longest side, not the given order; three coincident points also count as collinear.
    EXPECT_TRUE(EarClipping::robust_collinear(0, 0, 5, 0, 10, 0, Epsilon_Medium));
    EXPECT_TRUE(EarClipping::robust_collinear(0, 0, 10, 0, 5, 0, Epsilon_Medium));
    EXPECT_TRUE(EarClipping::robust_collinear(1, 1, 1, 1, 1, 1, Epsilon_Medium));
    // An offset of 1e-6 already exceeds Epsilon_Medium. With a tolerance of 0.5, the offset 0.5
    // passes and 0.6 does not.
    EXPECT_FALSE(EarClipping::robust_collinear(0, 0, 5, 1e-6, 10, 0, Epsilon_Medium));
    EXPECT_TRUE(EarClipping::robust_collinear(0, 0, 5, 0.5, 10, 0, 0.5));
    EXPECT_FALSE(EarClipping::robust_collinear(0, 0, 5, 0.6, 10, 0, 0.5));
}

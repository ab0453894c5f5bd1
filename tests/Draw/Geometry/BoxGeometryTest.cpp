/*
 * Checks the box helpers against areas worked out by hand: how much of a triangle lies inside a 10
 * x 10 box, and what area empty, intersected and grown boxes report.
 */
#include <gtest/gtest.h>

#include "BoxGeometry.h"

namespace {

using qiv::BoundingBox4;
namespace boxes = qiv::boxes;

TEST(BoxGeometryTest, ATrianglesAreaInsideTheBoxIsTheAreaOfItsClippedPart) {
    const BoundingBox4 box{0.0, 0.0, 10.0, 10.0};
    struct Case {
        const char* what;
        float a[2];
        float b[2];
        float c[2];
        double area;
    };
    // Clipped areas worked by hand: the east-edge triangle has area 8 and loses the triangle
    // (10,0),(12,0),(10,2) beyond x 10, which has area 2. The corner triangle keeps only
    // (0,0),(2,0),(0,2), which also has area 2.
    const Case cases[] = {
        {"inside", {1, 1}, {5, 1}, {1, 5}, 8.0},
        {"outside", {11, 1}, {15, 1}, {11, 5}, 0.0},
        {"across the east edge", {8, 0}, {12, 0}, {8, 4}, 8.0 - 2.0},
        {"over a corner", {-2, -2}, {4, -2}, {-2, 4}, 2.0},
        {"around the whole box", {-10, -10}, {40, -10}, {-10, 40}, 100.0},
        {"clockwise", {1, 1}, {1, 5}, {5, 1}, 8.0},
        {"flat", {1, 1}, {5, 1}, {9, 1}, 0.0},
        {"touching the box from outside", {10, 0}, {14, 0}, {10, 4}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(boxes::areaOfTriangleInside(box, c.a, c.b, c.c), c.area, 1e-9) << c.what;
    }
}

TEST(BoxGeometryTest, AnEmptyBoxHoldsNothing) {
    const BoundingBox4 apart = boxes::intersection({0, 0, 1, 1}, {2, 2, 3, 3});
    EXPECT_TRUE(boxes::empty(apart));
    EXPECT_EQ(boxes::area(apart), 0.0);
    const float a[2] = {-5, -5}, b[2] = {9, -5}, c[2] = {-5, 9};
    EXPECT_EQ(boxes::areaOfTriangleInside(apart, a, b, c), 0.0);
    // Growing the unit box by 1 on every side gives a 3 x 3 box.
    EXPECT_DOUBLE_EQ(boxes::area(boxes::grown({0, 0, 1, 1}, 1.0)), 9.0);
}

}  // namespace

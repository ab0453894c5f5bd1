// Land and sea from coastlines (land on their left) closed against the
// bounds of an extract: straight coasts, coasts that stop short of the
// bounds or leave and re-enter them, coasts in several ways, islands.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoastlineLand.h"
#include "GeosContext.h"

using namespace tolkmaps::tiler;

namespace {

// The extract that every case closes its coast against: a square from 0 to 1000 on both axes.
const WorldBox kBounds{0, 0, 1000, 1000};

// One scenario. Every point in land must lie strictly inside the computed land, and every point in
// sea must lie outside it.
struct CoastCase {
    const char* what;
    std::vector<const char*> coastlines;  // WKT
    std::vector<std::pair<double, double>> land;
    std::vector<std::pair<double, double>> sea;
};

// Land lies left of the direction of travel. The east-heading coast at y 400 therefore puts land
// at larger y, so (500, 700) is land and (500, 100) is sea. Reversing the way swaps the two sides.
const CoastCase kCases[] = {
    {"no coastline: all land", {}, {{500, 500}, {5, 5}, {995, 995}}, {}},
    {"a straight coast heading east, sea to the south",
     {"LINESTRING (-100 400, 1100 400)"},
     {{500, 700}, {5, 995}},
     {{500, 100}, {995, 5}}},
    {"the same coast heading west, sea to the north",
     {"LINESTRING (1100 400, -100 400)"},
     {{500, 100}, {995, 5}},
     {{500, 700}, {5, 995}}},
    {"a coast that stops short of both edges is carried to them",
     {"LINESTRING (100 400, 900 400)"},
     {{500, 700}, {30, 700}, {970, 700}},
     {{500, 100}, {30, 100}, {970, 100}}},
    {"a coast in two ways that meet inside the bounds",
     {"LINESTRING (500 400, 1100 400)", "LINESTRING (-100 400, 500 400)"},
     {{500, 700}, {400, 700}, {600, 700}},
     {{500, 100}, {400, 100}, {600, 100}}},
    {"a coast that leaves the bounds and comes back",
     {"LINESTRING (-100 500, 500 1300, 1100 500)"},
     {{100, 900}, {900, 900}},
     {{500, 200}, {500, 950}}},
    {"an island: a closed way round the land, counter-clockwise",
     {"LINESTRING (300 300, 700 300, 700 700, 300 700, 300 300)"},
     {{500, 500}},
     {{100, 100}, {900, 900}}},
    {"a bay: the coast turns into the land and out again",
     {"LINESTRING (-100 200, 400 200, 400 600, 600 600, 600 200, 1100 200)"},
     {{200, 500}, {800, 500}, {500, 800}},
     {{500, 400}, {500, 100}}},
};

class CoastlineLandTest : public ::testing::Test {
protected:
    // Creates and destroys a WKT reader on each call. The parsed geometry is handed to m_geos.own,
    // which keeps it beyond the reader's life.
    GeosContext::Geometry fromWkt(const char* wkt) {
        GEOSWKTReader* reader = GEOSWKTReader_create_r(m_geos.handle());
        auto geometry = m_geos.own(GEOSWKTReader_read_r(m_geos.handle(), reader, wkt));
        GEOSWKTReader_destroy_r(m_geos.handle(), reader);
        return geometry;
    }
    // GEOSContains_r returns 1 for true, 0 for false and 2 on error. Comparing with 1 counts an
    // error as not contained, and a point on the boundary is not contained either.
    bool holds(const GEOSGeometry* area, const std::pair<double, double>& point) {
        auto geometry =
            m_geos.own(GEOSGeom_createPointFromXY_r(m_geos.handle(), point.first, point.second));
        return GEOSContains_r(m_geos.handle(), area, geometry.get()) == 1;
    }

    GeosContext m_geos;
};

}  // namespace

TEST_F(CoastlineLandTest, LandLiesLeftOfTheCoastWithinTheBounds) {
    for (const CoastCase& test : kCases) {
        // Labels each failure with the case description, since all cases run in one test.
        SCOPED_TRACE(test.what);
        std::vector<GeosContext::Geometry> coastlines;
        for (const char* wkt : test.coastlines) coastlines.push_back(fromWkt(wkt));
        const auto land = CoastlineLand::land(m_geos, coastlines, kBounds);
        // A null result means the land could not be built, and the message shows the context's
        // last error.
        ASSERT_TRUE(land) << m_geos.lastError();
        for (const auto& point : test.land)
            EXPECT_TRUE(holds(land.get(), point)) << point.first << " " << point.second;
        for (const auto& point : test.sea)
            EXPECT_FALSE(holds(land.get(), point)) << point.first << " " << point.second;
        // The land's extent must not reach past kBounds, even where a coast runs outside it.
        WorldBox extent;
        ASSERT_TRUE(m_geos.extent(land.get(), extent));
        EXPECT_TRUE(kBounds.contains(extent)) << "land beyond the bounds";
    }
}

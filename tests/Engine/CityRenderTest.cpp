// The dense cities of the demo data set, Montevideo and Astana, drawn through
// the whole engine against the real service: water, a main road along its
// length, the inside of a known building and a place name next to its point,
// each in the colours of its design set. The places were picked in the
// source tiles (OpenStreetMap objects named below) away from other features.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DemoStoreTest.h"
#include "DesignColours.h"
#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "TestColors.h"
#include "VeltarEngine.h"

using tolkmaps::headless::MapSnapshot;

namespace {

using qiv::CameraPosition;
using qiv::LatLng;
using qiv::Point;
using RGBA = GLTestContext::RGBA;
using test_colors::describe;
using test_colors::nearColour;

// An area the data fills with a known colour, at a point far from its edges.
struct CityArea {
    const char* what;
    const char* design;
    LatLng place;
    double zoom;
    // The area's design row.
    const char* category;
};

const CityArea kAreas[] = {
    {"Lago Calcagno, Montevideo", "day", LatLng(-34.849933, -56.014065), 15, "lake"},
    {"Lago Calcagno, Montevideo", "night", LatLng(-34.849933, -56.014065), 15, "lake"},
    {"a lake west of the Esil, Astana", "day", LatLng(51.126453, 71.387596), 15, "lake"},
    {"a lake west of the Esil, Astana", "night", LatLng(51.126453, 71.387596), 15, "lake"},
    {"Estación Central General Artigas, Montevideo", "day", LatLng(-34.898561, -56.193806), 16, "building"},
    {"Estación Central General Artigas, Montevideo", "night", LatLng(-34.898561, -56.193806), 16, "building"},
    {"Mega Silk Way, Astana", "day", LatLng(51.088907, 71.408743), 16, "building"},
    {"Mega Silk Way, Astana", "night", LatLng(51.088907, 71.408743), 16, "building"},
};

// A straight stretch of a main road, below the levels that write its name on it.
struct CityRoad {
    const char* what;
    const char* design;
    LatLng from;
    LatLng to;
    double zoom;
    // The road's design row.
    const char* category;
};

const CityRoad kRoads[] = {
    {"Rambla Sud América, Montevideo", "day", LatLng(-34.897927, -56.194693), LatLng(-34.894171, -56.195096), 13,
     "road_primary"},
    {"Turan Avenue, Astana", "day", LatLng(51.084537, 71.389561), LatLng(51.090216, 71.391594), 13, "road_primary"},
};

// A place name whose text stands in a known colour beside its point: the
// middle of its text lies `dx`, `dy` pixels from the point.
struct CityLabel {
    const char* what;
    const char* design;
    LatLng place;
    double zoom;
    RGBA text;
    int dx;
    int dy;
};

const CityLabel kLabels[] = {
    {"Ciudad Vieja, a quarter of Montevideo", "day", LatLng(-34.90635, -56.20598), 15, {110, 96, 120, 255}, 0, 0},
    {"Ciudad Vieja, a quarter of Montevideo", "night", LatLng(-34.90635, -56.20598), 15, {190, 176, 200, 255}, 0, 0},
    {"Astana, the city", "day", LatLng(51.12826, 71.43055), 12, {34, 34, 34, 255}, 40, 0},
    {"Astana, the city", "night", LatLng(51.12826, 71.43055), 12, {236, 236, 236, 255}, 40, 0},
};

class CityRenderTest : public DemoStoreTest {
protected:
    // Draws the view of `place` at `zoom` in `design` until it is complete.
    std::unique_ptr<MapSnapshot> draw(const char* design, const LatLng& place, double zoom) {
        auto map = std::make_unique<MapSnapshot>("city-test", kWidth, kHeight);
        EXPECT_EQ(map->initialize(design), 0);
        map->placeCamera(CameraPosition(place, zoom, 0, 0));
        const MapSnapshot::Outcome outcome = map->drawUntilComplete(kFrameSeconds);
        EXPECT_EQ(outcome.status, qiv::VeltarEngine::kFrameComplete)
            << outcome.frames << " frames in " << outcome.seconds << " s";
        return map;
    }

    // Whether a pixel within `slack` of `at` has `colour`.
    bool colourNear(const Point& at, const RGBA& colour, int slack) {
        for (int dx = -slack; dx <= slack; ++dx) {
            for (int dy = -slack; dy <= slack; ++dy) {
                if (nearColour(gl().readPixel(at.x + dx, at.y + dy), colour, 2)) return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(CityRenderTest, WaterAndBuildingsShowTheirDesignColours) {
    for (const CityArea& area : kAreas) {
        SCOPED_TRACE(std::string(area.what) + ", " + area.design);
        const auto map = draw(area.design, area.place, area.zoom);
        const Point middle = map->engine().LatLng2Screen(area.place);
        const RGBA colour = DesignColours::area(area.design, area.category, int(area.zoom));
        EXPECT_TRUE(colourNear(middle, colour, 0))
            << "expected " << describe(colour) << ", the middle is " << describe(gl().readPixel(middle.x, middle.y));
    }
}

TEST_F(CityRenderTest, AMainRoadShowsItsFillAlongItsLength) {
    const int kSamples = 7;
    for (const CityRoad& road : kRoads) {
        SCOPED_TRACE(std::string(road.what) + ", " + road.design);
        const LatLng middle((road.from.latitude + road.to.latitude) / 2, (road.from.longitude + road.to.longitude) / 2);
        const auto map = draw(road.design, middle, road.zoom);
        const RGBA fill = DesignColours::lineFill(road.design, road.category, int(road.zoom));
        for (int i = 1; i <= kSamples; ++i) {
            const double t = double(i) / (kSamples + 1);
            const LatLng along(road.from.latitude + t * (road.to.latitude - road.from.latitude),
                               road.from.longitude + t * (road.to.longitude - road.from.longitude));
            const Point at = map->engine().LatLng2Screen(along);
            EXPECT_TRUE(colourNear(at, fill, 1))
                << "sample " << i << " at " << at.x << "," << at.y << " is " << describe(gl().readPixel(at.x, at.y));
        }
    }
}

TEST_F(CityRenderTest, APlaceNameStandsBesideItsPoint) {
    // Text pixels are looked for in a box this far around the point.
    const int kReach = 120;
    for (const CityLabel& label : kLabels) {
        SCOPED_TRACE(std::string(label.what) + ", " + label.design);
        const auto map = draw(label.design, label.place, label.zoom);
        const Point point = map->engine().LatLng2Screen(label.place);
        int count = 0;
        double sumX = 0;
        double sumY = 0;
        for (int y = std::max(point.y - kReach, 0); y < std::min(point.y + kReach, kHeight); ++y) {
            for (int x = std::max(point.x - kReach, 0); x < std::min(point.x + kReach, kWidth); ++x) {
                if (!nearColour(gl().readPixel(x, y), label.text, 6)) continue;
                ++count;
                sumX += x;
                sumY += y;
            }
        }
        ASSERT_GT(count, 20) << "no text of " << describe(label.text) << " near " << point.x << "," << point.y;
        const double textX = sumX / count - point.x;
        const double textY = sumY / count - point.y;
        EXPECT_NEAR(textX, label.dx, 12) << "text middle " << textX << "," << textY;
        EXPECT_NEAR(textY, label.dy, 8) << "text middle " << textX << "," << textY;
    }
}

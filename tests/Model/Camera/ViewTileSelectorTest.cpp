#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CoordsManager.h"
#include "UnitConvertor.h"
#include "ViewTileSelector.h"

using qiv::CameraPosition;
using qiv::CoordsManager;
using qiv::GLCoord;
using qiv::LatLng;
using qiv::Point;
using qiv::UnitConvertor;
using qiv::ViewTileSelector;

namespace {
const LatLng kOakland(37.8075, -122.2895);

struct Camera {
    int width;
    int height;
    double dpi;
    double zoom;
    double tilt;
    double bearing;
};

// The view a camera model shows after one move.
ViewTileSelector::View viewOf(const Camera& camera) {
    CoordsManager coords;
    const float fieldOfView = camera.height < camera.width ? 63.74237060546875f : 90.0f;
    coords.setWindowSize(camera.width, camera.height, fieldOfView, camera.dpi);
    coords.setPosition(CameraPosition(kOakland, camera.zoom, camera.tilt, camera.bearing),
                       Point(camera.width / 2, camera.height / 2), 0.0f, 0.0f);
    ViewTileSelector::View view;
    view.level = static_cast<int>(camera.zoom);
    coords.getCameraCoord(&view.camera);
    coords.getVisibleRegion(&view.region);
    view.tilt = camera.tilt;
    view.bearing = camera.bearing;
    return view;
}

bool contains(const std::string& key, double x, double y) {
    double west = 0.0;
    double south = 0.0;
    UnitConvertor::QuadKey2FourByte(key, &west, &south);
    const double side = UnitConvertor::getQuadSize(static_cast<int>(key.size()));
    return x >= west && x < west + side && y >= south && y < south + side;
}

// Points spread over the view's ground quadrilateral.
std::vector<GLCoord> groundSamples(const ViewTileSelector::View& view) {
    std::vector<GLCoord> samples;
    const auto& r = view.region;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const double u = (i + 0.5) / (steps + 1.0);
            const double v = (j + 0.5) / (steps + 1.0);
            // Bilinear over far-left, near-left, near-right, far-right.
            const double x = (1 - u) * ((1 - v) * r[0].x + v * r[1].x) + u * ((1 - v) * r[3].x + v * r[2].x);
            const double y = (1 - u) * ((1 - v) * r[0].y + v * r[1].y) + u * ((1 - v) * r[3].y + v * r[2].y);
            samples.emplace_back(x, y, 0.0, true);
        }
    }
    return samples;
}
}  // namespace

class ViewTileSelectorCameras : public ::testing::TestWithParam<Camera> {};

// Every ground point of the view lies in exactly one chosen tile, none of
// which is deeper than the camera's level or more than the allowed levels
// above it.
TEST_P(ViewTileSelectorCameras, TilesCoverTheGroundOnceWithinTheLevelRange) {
    const ViewTileSelector::View view = viewOf(GetParam());
    const std::vector<std::string> keys = ViewTileSelector::select(view);
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (const std::string& key : keys) {
        EXPECT_LE(static_cast<int>(key.size()), view.level) << key;
        EXPECT_GE(static_cast<int>(key.size()), view.level - ViewTileSelector::kMaxLevelDrop) << key;
    }
    for (const GLCoord& point : groundSamples(view)) {
        const auto holding = std::count_if(keys.begin(), keys.end(), [&](const std::string& key) {
            return contains(key, point.x, point.y);
        });
        EXPECT_EQ(holding, 1) << "at " << point.x << "," << point.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewTileSelectorCameras,
    ::testing::Values(Camera{1920, 1080, 160.0, 16.0, 0.0, 0.0},
                      Camera{1920, 1080, 160.0, 16.0, 60.0, 0.0},
                      Camera{1920, 1080, 96.0, 16.5, 60.0, 37.0},
                      Camera{640, 480, 326.0, 12.0, 45.0, 200.0},
                      Camera{480, 800, 326.0, 18.0, 30.0, 90.0},
                      Camera{1024, 768, 326.0, 3.0, 60.0, 0.0}));

// A flat camera takes every tile of its own level that the plain key list
// of the region names.
TEST(ViewTileSelectorTest, FlatViewsUseTheCameraLevelOnly) {
    for (const double zoom : {4.0, 12.0, 16.0, 18.0}) {
        const ViewTileSelector::View view = viewOf(Camera{1920, 1080, 160.0, zoom, 0.0, 0.0});
        std::vector<std::string> plain;
        UnitConvertor::getQuadKeyList(view.level, view.region.data(), &plain);
        EXPECT_EQ(ViewTileSelector::select(view), plain) << "zoom " << zoom;
    }
}

// Tilted to the horizon, the view needs a few times the tiles of a flat
// one instead of dozens of times: the near ones at the camera's level, the
// far ones from above it.
TEST(ViewTileSelectorTest, FarTilesOfATiltedViewComeFromHigherLevels) {
    const Camera flat{1920, 1080, 96.0, 16.0, 0.0, 0.0};
    const Camera tilted{1920, 1080, 96.0, 16.0, 60.0, 0.0};
    const ViewTileSelector::View tiltedView = viewOf(tilted);
    std::vector<std::string> plain;
    UnitConvertor::getQuadKeyList(tiltedView.level, tiltedView.region.data(), &plain);
    const std::vector<std::string> chosen = ViewTileSelector::select(tiltedView);
    const size_t flatCount = ViewTileSelector::select(viewOf(flat)).size();

    EXPECT_LT(chosen.size(), plain.size() / 10);
    EXPECT_LT(chosen.size(), 4 * flatCount);
    const GLCoord& nearLeft = tiltedView.region[1];
    const GLCoord& farLeft = tiltedView.region[0];
    auto levelAt = [&](const GLCoord& point) {
        for (const std::string& key : chosen) {
            if (contains(key, point.x, point.y)) return static_cast<int>(key.size());
        }
        return -1;
    };
    EXPECT_EQ(levelAt(GLCoord(nearLeft.x + 1, nearLeft.y + 1, 0, true)), 16);
    EXPECT_LT(levelAt(GLCoord(farLeft.x + 1, farLeft.y - 1, 0, true)), 14);
}

/*
 * Picks the tiles that cover a view's ground quadrilateral, taking them coarser where a tilted
 * camera shrinks the ground. select walks the grid of the topmost allowed level (camera level
 * minus kMaxLevelDrop, but not below 1) over the region's bounding box and passes each tile to
 * collect. collect drops tiles that the separating-axis test in touchesRegion finds apart from the
 * region, keeps a tile once its depth reaches wantedLevel, and otherwise recurses into its four
 * children. wantedLevel lowers the level by floor(log2) of the smallest shrinkFactor among the
 * tile's corners.
 */
#include "ViewTileSelector.h"

#include <algorithm>
#include <cmath>

#include "UnitConvertor.h"

namespace qiv {

namespace {
const double kDegree = 0.017453292519943295;
const int kChildren = 4;

struct Span {
    double low;
    double high;
    // Strict at both ends, so shapes that only share an edge or corner do not overlap; an empty
    // span overlaps nothing.
    bool overlaps(const Span& other) const { return low < other.high && other.low < high; }
};

// The extent of `points` along the axis (ax, ay).
template <typename Points>
Span project(const Points& points, double ax, double ay) {
    // Starts inverted so the first point sets both ends; with no points the span stays empty.
    Span span{HUGE_VAL, -HUGE_VAL};
    for (const auto& point : points) {
        const double along = point.x * ax + point.y * ay;
        span.low = std::min(span.low, along);
        span.high = std::max(span.high, along);
    }
    return span;
}

// Corners of the tile of `key`, world units.
std::array<PointLF, 4> tileCorners(const std::string& key) {
    double x = 0.0;
    double y = 0.0;
    // The south-west corner, rounded through degrees; the corners then run counter-clockwise from
    // it.
    UnitConvertor::QuadKey2FourByte(key, &x, &y);
    const double side = UnitConvertor::getQuadSize(static_cast<int>(key.size()));
    return {PointLF(x, y), PointLF(x + side, y), PointLF(x + side, y + side), PointLF(x, y + side)};
}
}  // namespace

std::vector<std::string> ViewTileSelector::select(const View& view) {
    std::vector<std::string> keys;
    if (view.level < 1) return keys;
    // Example: level 15 starts from level 11 tiles, level 3 from level 1.
    const int top = std::max(1, view.level - kMaxLevelDrop);
    const double side = UnitConvertor::getQuadSize(top);
    const double last = std::ldexp(1.0, top) - 1.0;
    const Span xs = project(view.region, 1.0, 0.0);
    const Span ys = project(view.region, 0.0, 1.0);
    // The cell index is clamped into the grid, so a region reaching past the world walks only real
    // tiles. Example: top 11, side 2^21, x from 3,000,000 to 7,000,000 gives columns 1 to 3.
    auto index = [&](double world) { return std::clamp(std::floor(world / side), 0.0, last); };
    for (double row = index(ys.low); row <= index(ys.high); ++row) {
        for (double column = index(xs.low); column <= index(xs.high); ++column) {
            // Converting the tile's centre keeps the key clear of the borders it shares with
            // neighbours.
            const std::string key = UnitConvertor::FourByte2QuadKey(
                top, (column + 0.5) * side, (row + 0.5) * side);
            collect(view, key, &keys);
        }
    }
    // A region without area touches no tile; the tile under it stands for it.
    if (keys.empty()) {
        keys.push_back(UnitConvertor::FourByte2QuadKey(view.level, view.region[0].x, view.region[0].y));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

double ViewTileSelector::shrinkFactor(const View& view, double x, double y) {
    const double height = view.camera.z;
    // A non-positive or NaN height means no shrink.
    if (!(height > 0.0)) return 1.0;
    const double bearing = view.bearing * kDegree;
    // Ground distance ahead of the view centre, along the viewing direction.
    const double ahead = -(x - view.camera.x) * std::sin(bearing) + (y - view.camera.y) * std::cos(bearing);
    // Ground behind the centre counts as factor 1. Example: tilt 60, height 1000, 2000 ahead gives
    // 1 + 0.866 · 2 ≈ 2.73.
    return 1.0 + std::sin(view.tilt * kDegree) * std::max(0.0, ahead) / height;
}

void ViewTileSelector::collect(const View& view, const std::string& key,
                               std::vector<std::string>* out) {
    if (!touchesRegion(view, key)) return;
    // wantedLevel never exceeds view.level, which bounds the recursion depth.
    if (static_cast<int>(key.size()) >= wantedLevel(view, key)) {
        out->push_back(key);
        return;
    }
    for (int child = 0; child < kChildren; ++child) {
        collect(view, key + static_cast<char>('0' + child), out);
    }
}

int ViewTileSelector::wantedLevel(const View& view, const std::string& key) {
    double nearest = HUGE_VAL;
    for (const PointLF& corner : tileCorners(key)) {
        // The smallest factor belongs to the corner drawn largest, so the tile is chosen fine
        // enough for its nearest part.
        nearest = std::min(nearest, shrinkFactor(view, corner.x, corner.y));
    }
    // Example: factor 2.73 gives log2 ≈ 1.45 and drop 1; factor 40 gives 5, clamped to 4; a factor
    // below 1, from a negative tilt, gives a negative drop, clamped to 0.
    const int drop = static_cast<int>(std::floor(std::log2(nearest)));
    return view.level - std::clamp(drop, 0, kMaxLevelDrop);
}

bool ViewTileSelector::touchesRegion(const View& view, const std::string& key) {
    const std::array<PointLF, 4> square = tileCorners(key);
    // Separating axes of two convex shapes: the square's two and the
    // normals of the region's edges.
    if (!project(square, 1.0, 0.0).overlaps(project(view.region, 1.0, 0.0))) return false;
    if (!project(square, 0.0, 1.0).overlaps(project(view.region, 0.0, 1.0))) return false;
    for (size_t edge = 0; edge < view.region.size(); ++edge) {
        const GLCoord& a = view.region[edge];
        const GLCoord& b = view.region[(edge + 1) % view.region.size()];
        const double nx = a.y - b.y;
        const double ny = b.x - a.x;
        // Coincident corners give no axis.
        if (nx == 0.0 && ny == 0.0) continue;
        // For convex shapes, finding no separating axis among these means they overlap.
        if (!project(square, nx, ny).overlaps(project(view.region, nx, ny))) return false;
    }
    return true;
}

}  // namespace qiv

#ifndef TOLKMAPS_MODEL_VIEWTILESELECTOR_H
#define TOLKMAPS_MODEL_VIEWTILESELECTOR_H

#include <array>
#include <string>
#include <vector>

#include "CoordTypes.h"

namespace qiv {

// Chooses the tiles that cover a view. Under a flat camera every tile is of
// the camera's level. Under a tilted one the ground shrinks with distance,
// so a far tile that would be drawn at half the size or less is taken from
// a level higher up instead, the way a tile pyramid is meant to be read:
// the number of tiles a view needs then stays close to that of a flat view,
// however far the horizon reaches. Stateless; any thread.
class ViewTileSelector {
public:
    // The camera as the selection needs it: the ground point under the view
    // centre and the camera height (`camera`, world units), tilt and bearing
    // in degrees.
    struct View {
        int level = 0;
        GLCoord camera;
        double tilt = 0.0;
        double bearing = 0.0;
        // Ground corners of the view (far-left, near-left, near-right,
        // far-right), world units.
        std::array<GLCoord, 4> region;
    };

    // Levels a far tile may drop below the camera's level.
    static constexpr int kMaxLevelDrop = 4;

    // Sorted, unique keys of disjoint tiles that together cover the view's
    // ground region; none shallower than the camera's level minus
    // kMaxLevelDrop (and level 1).
    static std::vector<std::string> select(const View& view);

    // How much smaller than at the view centre the ground at `point` is
    // drawn: 1 at the centre and nearer, growing with the distance ahead.
    static double shrinkFactor(const View& view, double x, double y);

private:
    static void collect(const View& view, const std::string& key, std::vector<std::string>* out);
    // The level a tile should come from, judged at its nearest corner.
    static int wantedLevel(const View& view, const std::string& key);
    // Whether the tile's square and the view's ground region overlap.
    static bool touchesRegion(const View& view, const std::string& key);
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_TILER_FLOORNUMBERING_H
#define TOLKMAPS_TILER_FLOORNUMBERING_H

#include <string>
#include <vector>

namespace tolkmaps::tiler {

// Floor values as the kit counts floors: tenths of a storey, 10 the ground
// floor, 20 the second, -10 the first basement, a value ending in 5 a
// mezzanine. Turns OpenStreetMap's level tags into them, and names them.
class FloorNumbering {
public:
    static constexpr int GROUND_FLOOR = 10;
    // Tags beyond these are taken as bad data and give no floors.
    static constexpr int MAX_LEVELS = 200;
    static constexpr int MAX_UNDERGROUND_LEVELS = 30;

    // A building's floors, ascending: "building:levels" N gives 10 to N x 10,
    // "building:levels:underground" M gives -M x 10 to -10. Empty or bad
    // tags add nothing.
    static std::vector<int> buildingFloors(const std::string& levels, const std::string& underground);
    // The floors of an indoor feature's "level" tag, ascending: "0" is 10,
    // "1" 20, "-1" -10, "0.5" 15; several levels separated by ";". Values
    // that are not numbers, or lie beyond MAX_LEVELS, are left out.
    static std::vector<int> levelFloors(const std::string& level);
    // "1F", "M2F" (15), "B1F" (-10); empty for -9 to 9.
    static std::string name(int floor);
    // The floor shown first: the ground floor when there is one, else the
    // floor nearest to it (the upper one of two as near). `floors` is not
    // empty.
    static int defaultFloor(const std::vector<int>& floors);

private:
    static bool wholeNumber(const std::string& text, int low, int high, int& value);
    static bool levelNumber(const std::string& text, double& value);
};

}  // namespace tolkmaps::tiler

#endif

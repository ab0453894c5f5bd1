/*
 * Converts OpenStreetMap level tags into floor values and names those values. Every tag goes
 * through levelNumber, which accepts one number with optional spaces around it, so buildingFloors
 * and levelFloors reject the same malformed text. Both return their floors ascending.
 */
#include "FloorNumbering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace tolkmaps::tiler {

std::vector<int> FloorNumbering::buildingFloors(const std::string& levels, const std::string& underground) {
    std::vector<int> floors;
    int below = 0;
    if (wholeNumber(underground, 0, MAX_UNDERGROUND_LEVELS, below)) {
        // Basements come first, deepest down: underground "2" gives -20 and -10, then levels "3"
        // adds 10, 20 and 30.
        for (int level = below; level >= 1; --level) floors.push_back(-level * 10);
    }
    int above = 0;
    if (wholeNumber(levels, 0, MAX_LEVELS, above)) {
        for (int level = 1; level <= above; ++level) floors.push_back(level * 10);
    }
    return floors;
}

std::vector<int> FloorNumbering::levelFloors(const std::string& level) {
    std::set<int> floors;
    std::istringstream parts(level);
    std::string part;
    while (std::getline(parts, part, ';')) {
        double value = 0;
        if (!levelNumber(part, value)) continue;
        // Whole and half levels: level 0 is the ground floor 10, level -1
        // the first basement -10, 0.5 the mezzanine 15.
        const long halves = std::lround(value * 2);
        // Negative halves get no ground offset, so "-1.5" gives halves -3 and floor -15. The set
        // drops repeats such as "0;0" and keeps the floors in order.
        floors.insert(static_cast<int>(halves * 5 + (halves >= 0 ? GROUND_FLOOR : 0)));
    }
    return {floors.begin(), floors.end()};
}

std::string FloorNumbering::name(int floor) {
    if (floor >= GROUND_FLOOR) {
        const bool whole = floor % 10 == 0;
        // 15 is not whole, so 15 / 10 + 1 gives "M2F"; 30 gives "3F".
        return (whole ? "" : "M") + std::to_string(floor / 10 + (whole ? 0 : 1)) + "F";
    }
    // Integer division truncates toward zero, so -15 gives "B1F".
    if (floor <= -10) return "B" + std::to_string(std::abs(floor / 10)) + "F";
    return "";
}

int FloorNumbering::defaultFloor(const std::vector<int>& floors) {
    int best = floors.front();
    for (int floor : floors) {
        const int distance = std::abs(floor - GROUND_FLOOR);
        const int bestDistance = std::abs(best - GROUND_FLOOR);
        // Ties go to the upper floor: in {5, 15} both lie 5 away, and 15 wins.
        if (distance < bestDistance || (distance == bestDistance && floor > best)) best = floor;
    }
    return best;
}

// A count of levels; a fraction is rounded ("2.5" storeys make 3 floors).
bool FloorNumbering::wholeNumber(const std::string& text, int low, int high, int& value) {
    double number = 0;
    if (!levelNumber(text, number)) return false;
    const long rounded = std::lround(number);
    if (rounded < low || rounded > high) return false;
    value = static_cast<int>(rounded);
    return true;
}

bool FloorNumbering::levelNumber(const std::string& text, double& value) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str() + start, &end);
    while (*end == ' ') ++end;
    // Rejects text where nothing was parsed, anything after the number other than spaces, infinity
    // or NaN, and magnitudes above MAX_LEVELS.
    return *end == '\0' && end != text.c_str() + start && std::isfinite(value) && std::fabs(value) <= MAX_LEVELS;
}

}  // namespace tolkmaps::tiler

/*
 * Converts between floor values in tenths of a storey and short display names, in both directions.
 */
#include "FloorNames.h"

#include <cstdlib>

namespace qiv {

namespace {

// The number written in name[begin, end); 0 unless it is all digits.
long digitsBetween(const std::string& name, size_t begin, size_t end) {
    if (end == std::string::npos || begin >= end) return 0;
    const std::string digits = name.substr(begin, end - begin);
    // A sign or any other non-digit character makes the whole number 0.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

std::optional<std::string> FloorNames::FloorValueToFloorName(long value) {
    if (value >= kRoofFloor) return std::string("RF");
    if (value >= 10 && value % 10 == 0) return std::to_string(value / 10) + "F";
    // Integer division truncates toward zero. So 25 gives "M3F", and -15 gives -1 and therefore
    // "B1F", the same as -10.
    if (value >= 10) return "M" + std::to_string(value / 10 + 1) + "F";
    if (value <= -10) return "B" + std::to_string(std::labs(value / 10)) + "F";
    return std::nullopt;
}

long FloorNames::FloorNameToFloorValue(const std::string& name) {
    if (name.find('R') != std::string::npos) return kRoofFloor;
    const size_t basement = name.find('B');
    const size_t mezzanine = name.find('M');
    const size_t floor = name.find('F');
    const bool isMezzanine = mezzanine != std::string::npos;
    if (basement == std::string::npos) {
        // The number sits between the 'M' (or the start) and the 'F'. "M3F" reads 3 and gives 25,
        // "12F" gives 120, and a name with no 'F' gives 0.
        const long storeys = digitsBetween(name, isMezzanine ? mezzanine + 1 : 0, floor);
        return isMezzanine ? storeys * 10 - 5 : storeys * 10;
    }
    const long storeys = digitsBetween(name, isMezzanine ? mezzanine + 1 : basement + 1, floor);
    return isMezzanine ? -(storeys * 10) + 5 : -(storeys * 10);
}

}  // namespace qiv

#ifndef TOLKMAPS_TESTS_TESTCOLORS_H
#define TOLKMAPS_TESTS_TESTCOLORS_H

#include <sstream>
#include <string>

#include "GLTestContext.h"

// The opaque colours render tests draw and read back.
namespace test_colors {

inline constexpr GLTestContext::RGBA kBlack = {0, 0, 0, 255};
inline constexpr GLTestContext::RGBA kWhite = {255, 255, 255, 255};
inline constexpr GLTestContext::RGBA kRed = {255, 0, 0, 255};
inline constexpr GLTestContext::RGBA kGreen = {0, 255, 0, 255};
inline constexpr GLTestContext::RGBA kBlue = {0, 0, 255, 255};
inline constexpr GLTestContext::RGBA kYellow = {255, 255, 0, 255};

// The land and ocean of the shipped day design set.
inline constexpr GLTestContext::RGBA kDayLand = {243, 240, 232, 255};
inline constexpr GLTestContext::RGBA kDayOcean = {159, 201, 227, 255};

// "(r,g,b,a)", for failure messages.
inline std::string describe(const GLTestContext::RGBA& colour) {
    std::ostringstream text;
    text << "(" << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2]) << ","
         << int(colour[3]) << ")";
    return text.str();
}

}  // namespace test_colors

#endif

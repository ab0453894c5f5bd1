#ifndef TOLKMAPS_TESTS_TESTCOLORS_H
#define TOLKMAPS_TESTS_TESTCOLORS_H

#include "GLTestContext.h"

// The opaque colours render tests draw and read back.
namespace test_colors {

inline constexpr GLTestContext::RGBA kBlack = {0, 0, 0, 255};
inline constexpr GLTestContext::RGBA kWhite = {255, 255, 255, 255};
inline constexpr GLTestContext::RGBA kRed = {255, 0, 0, 255};
inline constexpr GLTestContext::RGBA kGreen = {0, 255, 0, 255};
inline constexpr GLTestContext::RGBA kBlue = {0, 0, 255, 255};
inline constexpr GLTestContext::RGBA kYellow = {255, 255, 0, 255};

}  // namespace test_colors

#endif

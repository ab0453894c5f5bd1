#ifndef TOLKMAPS_TESTS_TESTCOLORS_H
#define TOLKMAPS_TESTS_TESTCOLORS_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

// Colours as tests read them back from a surface, and the one way they
// compare them.
namespace test_colors {

// Red, green, blue, alpha.
using Rgba = std::array<uint8_t, 4>;

inline constexpr Rgba kBlack = {0, 0, 0, 255};
inline constexpr Rgba kWhite = {255, 255, 255, 255};
inline constexpr Rgba kRed = {255, 0, 0, 255};
inline constexpr Rgba kGreen = {0, 255, 0, 255};
inline constexpr Rgba kBlue = {0, 0, 255, 255};
inline constexpr Rgba kYellow = {255, 255, 0, 255};

// How far a channel may stray by the rounding of colour conversions and blending.
inline constexpr int kRounding = 2;

// Which channels a comparison looks at: all four, or red, green and blue
// only (blending leaves a surface's alpha to the driver).
enum class Channels { Rgba, Rgb };

// "(r,g,b,a)", for failure messages.
std::string describe(const Rgba& colour);

// Whether every compared channel of `seen` lies within `tolerance` of
// `expected`; a failure names both colours.
::testing::AssertionResult nearColour(const Rgba& seen, const Rgba& expected, int tolerance = kRounding,
                                      Channels channels = Channels::Rgba);

}  // namespace test_colors

#endif

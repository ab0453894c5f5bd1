/*
 * Formats colours for failure messages and compares them channel by channel, checking alpha only
 * in Rgba mode.
 */
#include "TestColors.h"

#include <cstdlib>
#include <sstream>

namespace test_colors {

std::string describe(const Rgba& colour) {
    std::ostringstream text;
    text << "(" << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2]) << "," << int(colour[3])
         << ")";
    return text.str();
}

::testing::AssertionResult nearColour(const Rgba& seen, const Rgba& expected, int tolerance, Channels channels) {
    const size_t compared = channels == Channels::Rgba ? 4 : 3;
    for (size_t channel = 0; channel < compared; ++channel) {
        // The int casts keep the difference signed. For example, seen 10 against expected 13 gives
        // a distance of 3, which fails the default tolerance of 2.
        if (std::abs(int(seen[channel]) - int(expected[channel])) > tolerance)
            return ::testing::AssertionFailure()
                   << "saw " << describe(seen) << ", expected " << describe(expected) << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test_colors

#ifndef TOLKMAPS_TESTS_DESIGNCOLOURS_H
#define TOLKMAPS_TESTS_DESIGNCOLOURS_H

#include <string>

#include "TestColors.h"

// The colours of the shipped design sets (data/designs), read from the
// tables the way the kit builds its global data, so that a test names a
// design row instead of repeating its numbers. The tables are read once per
// process; safe from any thread. Throws std::runtime_error when the tables do
// not build or hold no such row.
class DesignColours {
public:
    // The colour of area `category` at scale level `level` in set `set`
    // ("day", "night").
    static test_colors::Rgba area(const std::string& set, const std::string& category, int level);
    // The fill of line `category` at scale level `level` in set `set`: the
    // colour of its last row there, drawn over the rows before it (casings).
    static test_colors::Rgba lineFill(const std::string& set, const std::string& category, int level);
    // The background of set `set` (sets.csv), drawn where no tile is.
    static test_colors::Rgba background(const std::string& set);
};

#endif

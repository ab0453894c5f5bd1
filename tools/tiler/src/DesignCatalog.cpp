/*
 * Builds a catalog of what a design folder's tables draw: read takes the set list, then reads each
 * listed table line by line into three collections, the row kinds and the levels of each category
 * and the label languages of point rows. The lookups answer from those collections alone, and
 * nearest compares a name against every known category by edit distance to suggest a spelling.
 * Only read fills a catalog, so a default-constructed one knows nothing.
 */
#include "DesignCatalog.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "DesignSetBuilder.h"
#include "TextSplit.h"

namespace tolkmaps::tiler {

namespace {

// Design table columns: -, kind, category, level, ...; a point row names
// its label language in column 7.
constexpr size_t kKindColumn = 1;
constexpr size_t kCategoryColumn = 2;
constexpr size_t kLevelColumn = 3;
constexpr size_t kLanguageColumn = 7;
// Spelling differences up to this many letters suggest a known category.
constexpr size_t kMaxSuggestDistance = 3;

// A table row's columns, split as the design table reader splits them (a
// quoted column may hold commas).
std::vector<std::string> fields(const std::string& line) {
    TextSplit split;
    split.setString(line);
    std::vector<std::string> parts;
    for (uint32_t column = 0; column < split.getSize(); ++column) parts.push_back(split.getData(column));
    return parts;
}

// Edit distance kept in one row: after pass i, row[j] is the distance between the first i letters
// of a and the first j of b, and diagonal keeps the old row[j-1] before it is overwritten. For
// example, "park" and "parks" give 1.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// Throws when the set list cannot be read or names no set. Every table fills the same maps, so a
// category found in several tables joins their kinds and levels.
DesignCatalog DesignCatalog::read(const std::string& designDirectory) {
    std::vector<DesignSetBuilder::SetEntry> sets;
    const std::string setList = designDirectory + "/" + DesignSetBuilder::SET_LIST;
    if (!DesignSetBuilder::readSetList(setList, sets) || sets.empty())
        throw std::runtime_error("cannot read the design sets listed in " + setList);
    DesignCatalog catalog;
    for (const auto& set : sets) catalog.readTable(designDirectory + "/" + set.name);
    return catalog;
}

void DesignCatalog::readTable(const std::string& path) {
    std::ifstream table(path, std::ios::binary);
    if (!table) throw std::runtime_error("cannot read the design table " + path);
    std::string line;
    while (std::getline(table, line)) {
        // Drops a trailing carriage return so that tables with CRLF line ends split like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        const std::vector<std::string> row = fields(line);
        if (row.size() <= kCategoryColumn || row[kCategoryColumn].empty()) continue;
        // A kind that is not a number reads as 0, which matches no Kind value.
        const int kind = std::atoi(row[kKindColumn].c_str());
        m_kinds[row[kCategoryColumn]].insert(kind);
        // The level is kept only when the row has that column; a level that is not a number counts
        // as 0.
        if (row.size() > kLevelColumn) m_levels[row[kCategoryColumn]].insert(std::atoi(row[kLevelColumn].c_str()));
        if (kind == POINT && row.size() > kLanguageColumn && !row[kLanguageColumn].empty())
            m_languages.insert(row[kLanguageColumn]);
    }
}

bool DesignCatalog::draws(const std::string& category, Kind kind) const {
    auto found = m_kinds.find(category);
    return found != m_kinds.end() && found->second.count(kind) > 0;
}

// The sets are ordered, so begin is the lowest level and rbegin the highest; first and last are
// left untouched when this returns false.
bool DesignCatalog::levels(const std::string& category, int& first, int& last) const {
    auto found = m_levels.find(category);
    if (found == m_levels.end() || found->second.empty()) return false;
    first = *found->second.begin();
    last = *found->second.rbegin();
    return true;
}

std::string DesignCatalog::nearest(const std::string& category) const {
    std::string best;
    // Starting one past the limit lets only distances of 3 or less win; strict less keeps the
    // first of equals in the map's alphabetical order, and an exact match wins with 0.
    size_t bestDistance = kMaxSuggestDistance + 1;
    for (const auto& known : m_kinds) {
        const size_t distance = editDistance(category, known.first);
        if (distance < bestDistance) {
            best = known.first;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tolkmaps::tiler

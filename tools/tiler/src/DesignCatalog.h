#ifndef TOLKMAPS_TILER_DESIGNCATALOG_H
#define TOLKMAPS_TILER_DESIGNCATALOG_H

#include <map>
#include <set>
#include <string>

namespace tolkmaps::tiler {

// What the design tables of a design folder draw: the categories with their
// kind (area, line or point) and the label languages of the point rows, over
// every set that "sets.csv" lists. The tiler checks a recipe against it, so
// that data no table draws is refused instead of written and never shown.
class DesignCatalog {
public:
    // The kinds of design rows, as the tables number them.
    enum Kind { POINT = 1, LINE = 2, AREA = 3 };

    // Reads the folder's set list and tables; throws std::runtime_error when
    // one cannot be read.
    static DesignCatalog read(const std::string& designDirectory);

    // Whether a table has rows of `category` of that kind.
    bool draws(const std::string& category, Kind kind) const;
    bool knows(const std::string& category) const { return m_kinds.count(category) > 0; }
    // The first and last level at which some table draws `category`; false
    // for a category no table has.
    bool levels(const std::string& category, int& first, int& last) const;
    bool hasLanguage(const std::string& language) const { return m_languages.count(language) > 0; }
    const std::set<std::string>& languages() const { return m_languages; }
    // The known category nearest in spelling (a few letters off at most),
    // or empty.
    std::string nearest(const std::string& category) const;

private:
    void readTable(const std::string& path);

    std::map<std::string, std::set<int>> m_kinds;   // category -> row kinds
    std::map<std::string, std::set<int>> m_levels;  // category -> levels of its rows
    std::set<std::string> m_languages;
};

}  // namespace tolkmaps::tiler

#endif

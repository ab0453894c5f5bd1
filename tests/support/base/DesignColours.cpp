/*
 * Reads colours from the shipped design tables. DesignSetBuilder turns the tables into one
 * K7DataCtg, which is built once per process. setNamed picks a design set by the name in its
 * header group. lastRow walks that set's lines-and-areas group, keeping the colour of the last row
 * whose record type, category and level match. area, lineFill and background turn the colour
 * record they find into Rgba, or throw std::runtime_error naming what was looked for.
 */
#include "DesignColours.h"

#include <memory>
#include <stdexcept>

#include "DesignSetBuilder.h"
#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataDfn.h"
#include "K7DataLnc.h"
#include "K7DataLng.h"
#include "K7DataPgg.h"
#include "K7DataPyc.h"
#include "K7DataScl.h"

namespace {

// Set group: [0] header (name, background), [1] icons, [2] designs
// ([0] lines and areas, [1] points).
constexpr size_t kHeader = 0;
constexpr size_t kDesigns = 2;
constexpr size_t kLinesAndAreas = 0;

const K7DataCtg& shippedSets() {
    // The function-local static is initialised once, even under concurrent first calls. If build
    // returns null, that null is kept, so every later call throws again without rebuilding.
    static const std::unique_ptr<K7DataCtg> sets(
        DesignSetBuilder::build(std::string(TOLKMAPS_SOURCE_DIR) + "/data/designs", "/nonexistent-icons"));
    if (!sets) throw std::runtime_error("the shipped design tables do not build");
    return *sets;
}

// The first child of `group` of class T, or null. Reads the content list
// only, which concurrent readers share safely.
template <typename T>
const T* child(const K7DataGroup& group) {
    for (K7DataBase* record : group.getContents()) {
        // dynamic_cast skips children of other record types, so the first record of type T wins,
        // wherever it sits in the list.
        if (const T* found = dynamic_cast<const T*>(record)) return found;
    }
    return nullptr;
}

test_colors::Rgba rgba(const _K7D_STR_COLOR& value) { return {value.r, value.g, value.b, value.a}; }

std::string missing(const char* kind, const std::string& set, const std::string& category, int level) {
    return std::string("no ") + kind + " " + category + " at level " + std::to_string(level) + " in design set " +
           set;
}

const K7DataGroup& setNamed(const std::string& name) {
    const K7DataCtg& sets = shippedSets();
    for (size_t index = 0; index < sets.getContents().size(); ++index) {
        // groupAt is checked at each step, so entries without a header or without a name are
        // skipped instead of dereferenced.
        const K7DataGroup* header = sets.groupAt(index) ? sets.groupAt(index)->groupAt(kHeader) : nullptr;
        const K7DataDfn* setName = header ? child<K7DataDfn>(*header) : nullptr;
        if (setName && setName->getContents() == name) return *sets.groupAt(index);
    }
    throw std::runtime_error("no design set " + name);
}

// The colour record of the last line or area row (Row) of `category` at
// `level` in set `set`, or null.
template <typename Row, typename Colour>
const Colour* lastRow(const std::string& set, const std::string& category, int level) {
    const K7DataGroup* designs = setNamed(set).groupAt(kDesigns);
    const K7DataGroup* rows = designs ? designs->groupAt(kLinesAndAreas) : nullptr;
    const Colour* found = nullptr;
    // When the designs or rows group is missing, the loop does not run and the result is null,
    // which the callers turn into an error.
    for (size_t index = 0; rows && index < rows->getContents().size(); ++index) {
        const auto* row = dynamic_cast<const Row*>(rows->getContents()[index]);
        if (!row) continue;
        const K7DataDcn* name = child<K7DataDcn>(*row);
        const K7DataScl* scale = child<K7DataScl>(*row);
        const Colour* colour = child<Colour>(*row);
        // Later matches overwrite earlier ones, so when a line has several rows at one level, such
        // as casings before a fill, the last row's colour is the one returned.
        if (name && scale && colour && name->getContents() == category && scale->getContents() == level)
            found = colour;
    }
    return found;
}

}  // namespace

test_colors::Rgba DesignColours::area(const std::string& set, const std::string& category, int level) {
    const K7DataPyc* colour = lastRow<K7DataPgg, K7DataPyc>(set, category, level);
    if (!colour) throw std::runtime_error(missing("area", set, category, level));
    return rgba(colour->getContents());
}

test_colors::Rgba DesignColours::lineFill(const std::string& set, const std::string& category, int level) {
    const K7DataLnc* colour = lastRow<K7DataLng, K7DataLnc>(set, category, level);
    if (!colour) throw std::runtime_error(missing("line", set, category, level));
    return rgba(colour->getContents());
}

test_colors::Rgba DesignColours::background(const std::string& set) {
    const K7DataGroup* header = setNamed(set).groupAt(kHeader);
    // The background is the first K7DataPyc child in the set's header group.
    const K7DataPyc* colour = header ? child<K7DataPyc>(*header) : nullptr;
    if (!colour) throw std::runtime_error("design set " + set + " has no background");
    return rgba(colour->getContents());
}

/*
 * Header-only checker that tests use to walk one decoded tile and collect its layout problems as
 * text lines, each prefixed with the tile's quad key. The constructor runs the whole check, so
 * problems() is complete as soon as the object exists. check() tests the header and body shape,
 * then passes section 0 to checkLanguages, sections 1 and 2 to checkGeometry (which calls
 * checkLine per record) and section 3 to checkPoints (which calls checkLabel per label). A broken
 * structure ends that branch early, while a wrong value is recorded and checking goes on.
 */
#ifndef TOLKMAPS_TESTS_TILELAYOUTCHECK_H
#define TOLKMAPS_TESTS_TILELAYOUTCHECK_H

#include <string>
#include <vector>

#include "K7DataCtg.h"
#include "K7DataGroup.h"
#include "K7DataLine.h"
#include "K7DataPoint.h"
#include "K7DataText.h"
#include "TileGrid.h"

namespace tilelayout {

// Gives null for any record that is not a group, so callers use the result both as a type test and
// as the cast.
inline K7DataGroup* group(K7DataBase* record) { return dynamic_cast<K7DataGroup*>(record); }

inline std::string textOf(K7DataBase* record) {
    auto* text = dynamic_cast<K7DataText*>(record);
    // Non-text records give a placeholder, so comparing with an expected key or language fails
    // instead of reading through a null pointer.
    return text ? text->getContents() : "<not a text>";
}

// Collects what is wrong with one tile, each problem as a line: the layout
// the kit reads (header with the quad key, four sections, one language
// "jpn" and no indoor data in section 0, "pgg"/"lng" design groups of "ln4"
// records, areas as whole triangles, "mag" label groups whose labels carry
// "oid", "dfg", "vtc", "adp", texts and an anchor inside the tile).
class LayoutCheck {
public:
    // m_box is built from the key in the initializer list before check() runs, because checkLabel
    // compares anchors against it.
    LayoutCheck(const std::string& key, K7DataCtg& tile)
        : m_key(key), m_box(tolkmaps::tiler::TileGrid::box(key)) {
        check(tile);
    }
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    // For key "120" and problem "section 0 claims indoor data" this stores "120: section 0 claims
    // indoor data".
    void fail(const std::string& problem) { m_problems.push_back(m_key + ": " + problem); }

    void check(K7DataCtg& tile) {
        const auto& parts = tile.getContents();
        // Returning here skips every later step, all of which index into parts[0] and parts[1].
        if (parts.size() != 2 || !group(parts[0]) || !group(parts[1])) return fail("not a header and a body");
        const auto& header = group(parts[0])->getContents("qak");
        // A wrong header is only recorded; the body is still checked.
        if (header.size() != 1 || textOf(header[0]) != m_key) fail("header does not hold the quad key");
        const auto& sections = group(parts[1])->getContents();
        if (sections.size() != 4) return fail("body does not hold four sections");
        // All four sections must pass before any is handed on, since the calls below dereference
        // group(sections[i]) without a test.
        for (auto* section : sections) {
            if (section->getType() != "ctg" || !group(section)) return fail("a section is not a group");
        }
        checkLanguages(*group(sections[0]));
        checkGeometry(*group(sections[1]));
        checkGeometry(*group(sections[2]));
        checkPoints(*group(sections[3]));
    }

    void checkLanguages(K7DataGroup& section) {
        const auto& children = section.getContents();
        if (children.empty() || !group(children[0])) return fail("section 0 has no language group");
        const auto& codes = group(children[0])->getContents();
        // Exactly one child is allowed, so a second language fails just as a wrong code does.
        if (codes.size() != 1 || codes[0]->getType() != "lgt" || textOf(codes[0]) != "jpn")
            fail("section 0 does not list the language \"jpn\"");
        // Any "dly" record in the language group counts as indoor data.
        if (!group(children[0])->getContents("dly").empty()) fail("section 0 claims indoor data");
    }

    void checkGeometry(K7DataGroup& section) {
        for (auto* child : section.getContents()) {
            // "pgg" marks an area group and "lng" a line group; any other type ends this section's
            // check.
            const bool area = child->getType() == "pgg";
            if (!area && child->getType() != "lng") return fail("unexpected design group " + child->getType());
            auto& designGroup = *group(child);
            if (designGroup.getContents("dcn").empty()) fail("design group without \"dcn\"");
            const auto& lists = designGroup.getContents("ctg");
            if (lists.empty()) return fail("design group without geometry");
            // Only the first "ctg" list of the design group is read.
            for (auto* record : group(lists[0])->getContents()) checkLine(record, area);
        }
    }

    void checkLine(K7DataBase* record, bool area) {
        auto* line = dynamic_cast<K7DataLine<uint32_t>*>(record);
        if (record->getType() != "ln4" || !line) return fail("geometry record " + record->getType());
        const size_t points = line->getContents().getPtNum();
        // Areas must be whole triangles: 6 points pass, while 7 or 0 points fail.
        if (area && (points == 0 || points % 3 != 0)) fail("area record of " + std::to_string(points) + " points");
        // Lines need 2 to 16000 points inclusive: 1 and 16001 fail, 16000 passes.
        if (!area && (points < 2 || points > 16000)) fail("line record of " + std::to_string(points) + " points");
    }

    void checkPoints(K7DataGroup& section) {
        for (auto* child : section.getContents()) {
            if (child->getType() != "mag") return fail("point section holds " + child->getType());
            auto& category = *group(child);
            const auto& labels = category.getContents("ctg");
            if (category.getContents("dcn").empty() || labels.empty()) return fail("\"mag\" without dcn or labels");
            for (auto* label : group(labels[0])->getContents()) checkLabel(*group(label));
        }
    }

    void checkLabel(K7DataGroup& label) {
        // Stops at the first missing tag, so a label yields at most one such problem, and "pt4" is
        // known to exist before it is read below.
        for (const char* tag : {"oid", "dfg", "vtc", "adp", "ctg", "pt4"}) {
            if (label.getContents(tag).empty()) return fail(std::string("label without \"") + tag + "\"");
        }
        auto* anchor = dynamic_cast<K7DataPoint<uint32_t>*>(label.getContents("pt4")[0]);
        // A zero-size box at the anchor turns the box intersection into a point-in-tile test.
        const tolkmaps::tiler::WorldBox point{anchor->getContents().x(), anchor->getContents().y(),
                                              anchor->getContents().x(), anchor->getContents().y()};
        if (!m_box.intersects(point)) fail("label anchor outside the tile");
    }

    std::string m_key;
    tolkmaps::tiler::WorldBox m_box;
    std::vector<std::string> m_problems;
};

}  // namespace tilelayout

#endif

/*
 * Tests K7DataTile, which finds a tile's parts by position. Child 0 is the header and child 1 the
 * body, if it is a group. A section index counts only the body's group children, skipping other
 * records in between. The quad key comes from a qak record in the header. Missing or wrong-typed
 * parts give null, or an empty string for the key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataQak.h"
#include "K7DataTile.h"

namespace {

// `record` holding the text `value`.
template <typename Record>
Record* holding(Record* record, const std::string& value) {
    // Returns the record so that calls can nest.
    record->editContents() = value;
    return record;
}

// A tile whose header holds `header` and whose body holds four sections,
// each with a "dcn" naming it, with a non-group record between sections.
K7DataCtg* tileWithSections(K7DataBase* header) {
    auto* tile = new K7DataCtg();
    auto* head = new K7DataCtg();
    // A null header leaves the head group empty.
    if (header) head->addContents(header);
    tile->addContents(head);
    auto* body = new K7DataCtg();
    for (const char* name : {"indoor", "background", "ground", "points"}) {
        auto* section = new K7DataCtg();
        section->addContents(holding(new K7DataDcn(), name));
        body->addContents(section);
        // Non-group records between sections check that section indexes skip them.
        body->addContents(holding(new K7DataDcn(), "not a section"));
    }
    tile->addContents(body);
    return tile;
}

std::string sectionName(K7DataGroup* section) {
    // A section is named by its first record, read as a dcn; null or empty gives "(none)".
    if (!section || section->getContents().empty()) return "(none)";
    return static_cast<K7DataDcn*>(section->getContents().front())->getContents();
}

TEST(K7DataTileTest, SectionsAreTheBodysGroupsByPosition) {
    std::unique_ptr<K7DataCtg> tile(tileWithSections(holding(new K7DataQak(), "0123")));
    EXPECT_EQ(sectionName(K7DataTile::section(tile.get(), K7DataTile::INDOOR_SECTION)), "indoor");
    EXPECT_EQ(sectionName(K7DataTile::section(tile.get(), K7DataTile::BACKGROUND_SECTION)),
              "background");
    EXPECT_EQ(sectionName(K7DataTile::section(tile.get(), K7DataTile::GROUND_SECTION)), "ground");
    EXPECT_EQ(sectionName(K7DataTile::section(tile.get(), K7DataTile::POINT_SECTION)), "points");
    // SECTION_COUNT lies past the last section, so it finds nothing.
    EXPECT_EQ(K7DataTile::section(tile.get(), K7DataTile::SECTION_COUNT), nullptr);
    EXPECT_EQ(K7DataTile::quadKey(tile.get()), "0123");
}

TEST(K7DataTileTest, MissingPartsGiveNothing) {
    EXPECT_EQ(K7DataTile::header(nullptr), nullptr);
    EXPECT_EQ(K7DataTile::section(nullptr, K7DataTile::GROUND_SECTION), nullptr);
    EXPECT_EQ(K7DataTile::quadKey(nullptr), "");

    std::unique_ptr<K7DataCtg> withoutKey(tileWithSections(holding(new K7DataDcn(), "no key")));
    // The head holds a dcn and not a qak, so there is no key.
    EXPECT_EQ(K7DataTile::quadKey(withoutKey.get()), "");

    K7DataCtg headerOnly;
    headerOnly.addContents(new K7DataCtg());
    EXPECT_NE(K7DataTile::header(&headerOnly), nullptr);
    // With only one child there is no body, and so no section.
    EXPECT_EQ(K7DataTile::body(&headerOnly), nullptr);
    EXPECT_EQ(K7DataTile::section(&headerOnly, K7DataTile::INDOOR_SECTION), nullptr);

    // A body that is not a group is no body.
    K7DataCtg textBody;
    textBody.addContents(new K7DataCtg());
    textBody.addContents(holding(new K7DataDcn(), "body"));
    EXPECT_EQ(K7DataTile::body(&textBody), nullptr);
}

}  // namespace

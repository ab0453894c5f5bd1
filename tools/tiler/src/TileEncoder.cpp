/*
 * Turns a tile's content into a tree of library records and serialises it with RecordMaker. Every
 * node is allocated with new and attached to its parent by addContents, so the whole tree hangs
 * from the stack-held top "ctg". `group` builds a "ctg" from records already encoded, by prefixing
 * a header to their bytes without decoding them.
 */
#include "TileEncoder.h"

#include <algorithm>
#include <array>

#include "K7DataAdp.h"
#include "K7DataCtg.h"
#include "K7DataDcn.h"
#include "K7DataDfg.h"
#include "K7DataLn4.h"
#include "K7DataLgt.h"
#include "K7DataLng.h"
#include "K7DataNumber.h"
#include "K7DataPgg.h"
#include "K7DataPoint.h"
#include "K7DataQak.h"
#include "K7DataRecordHeader.h"
#include "K7DataTile.h"
#include "K7DataTxt.h"
#include "K7DataVtc.h"
#include "RecipeLayer.h"
#include "RecordMaker.h"

namespace tolkmaps::tiler {

std::string TileEncoder::encode(const std::string& quadKey, const TileContent& content) const {
    K7DataCtg tile;
    auto* header = new K7DataCtg();
    header->addContents(RecordMaker::text<K7DataQak>(quadKey));
    tile.addContents(header);
    // Indexed by section number, so the body's order follows the K7DataTile constants, not the
    // order of the assignments below.
    std::array<K7DataGroup*, K7DataTile::SECTION_COUNT> sections{};
    sections[K7DataTile::INDOOR_SECTION] = languageSection();
    sections[K7DataTile::BACKGROUND_SECTION] = geometrySection(content, RecipeLayer::BACKGROUND);
    sections[K7DataTile::GROUND_SECTION] = geometrySection(content, RecipeLayer::GROUND);
    sections[K7DataTile::POINT_SECTION] = pointSection(content);
    auto* body = new K7DataCtg();
    for (K7DataGroup* section : sections) body->addContents(section);
    tile.addContents(body);
    return RecordMaker::encoded(tile);
}

std::string TileEncoder::group(const std::vector<std::string>& records) {
    size_t length = 0;
    for (const auto& record : records) length += record.size();
    std::string out =
        K7DataRecordHeader::encode(K7DataTile::GROUP_TAG, static_cast<uint32_t>(length));
    out.reserve(out.size() + length);
    for (const auto& record : records) out += record;
    return out;
}

K7DataGroup* TileEncoder::languageSection() const {
    auto* codes = new K7DataCtg();
    for (const auto& language : m_languages) codes->addContents(RecordMaker::text<K7DataLgt>(language));
    auto* section = new K7DataCtg();
    section->addContents(codes);
    return section;
}

K7DataGroup* TileEncoder::geometrySection(const TileContent& content, int sectionNumber) {
    auto* section = new K7DataCtg();
    for (const auto& entry : content.groups(sectionNumber)) {
        const TileContent::Group& source = entry.second;
        // Area groups become "pgg" and line groups "lng"; both carry the category and one "ln4"
        // per record.
        K7DataGroup* group = source.area ? static_cast<K7DataGroup*>(new K7DataPgg()) : new K7DataLng();
        group->addContents(RecordMaker::text<K7DataDcn>(source.category));
        auto* records = new K7DataCtg();
        for (const auto& coordinates : source.records) records->addContents(RecordMaker::polyline(coordinates));
        group->addContents(records);
        section->addContents(group);
    }
    return section;
}

K7DataGroup* TileEncoder::pointSection(const TileContent& content) const {
    auto* section = new K7DataCtg();
    for (const auto& entry : content.labels()) {
        std::vector<const LabelPoint*> ordered;
        for (const auto& label : entry.second) ordered.push_back(&label);
        // Sorting pointers leaves the content untouched under the const reference. Ties on rank
        // fall to object id, and stable_sort keeps insertion order when both are equal.
        std::stable_sort(ordered.begin(), ordered.end(), [](const LabelPoint* a, const LabelPoint* b) {
            return a->rank != b->rank ? a->rank < b->rank : a->objectId < b->objectId;
        });
        auto* category = new K7DataGroup();
        // The label category gets its "mag" type through setType rather than from a class of its
        // own.
        category->setType("mag");
        category->addContents(RecordMaker::text<K7DataDcn>(entry.first.second));
        auto* labels = new K7DataCtg();
        for (const LabelPoint* label : ordered) labels->addContents(labelRecord(*label));
        category->addContents(labels);
        section->addContents(category);
    }
    return section;
}

K7DataGroup* TileEncoder::labelRecord(const LabelPoint& label) const {
    auto* record = new K7DataCtg();
    record->addContents(RecordMaker::number<K7DataNumber<uint64_t>>("oid", label.objectId));
    auto* flags = new K7DataDfg();
    // The "dfg" record is sent with all its flags set, whatever the label.
    for (bool& flag : flags->editContents().flag) flag = true;
    record->addContents(flags);
    record->addContents(RecordMaker::number<K7DataVtc>(nullptr, static_cast<uint8_t>(label.vertical ? 1 : 0)));
    record->addContents(RecordMaker::number<K7DataAdp>(nullptr, label.textPosition));
    auto* texts = new K7DataCtg();
    // Without texts an empty "ctg" is still written, so the record keeps its position layout.
    if (label.hasTexts()) {
        for (const auto& value : label.texts) texts->addContents(RecordMaker::text<K7DataTxt>(value));
    }
    record->addContents(texts);
    auto* anchor = new K7DataPoint<uint32_t>();
    anchor->setType("pt4");
    anchor->editContents() = GeoDataPoint(label.x, label.y);
    record->addContents(anchor);
    // The test is for a set angle, not a non-zero one, so an angle of 0 is still written.
    if (label.angle) record->addContents(RecordMaker::number<K7DataNumber<float>>("agl", *label.angle));
    // The fallback text is written only in place of per-language texts, never beside them.
    if (!label.hasTexts() && !label.fallbackText.empty()) {
        auto* fallback = new K7DataText();
        fallback->setType("sat");
        fallback->editContents() = label.fallbackText;
        record->addContents(fallback);
    }
    return record;
}

}  // namespace tolkmaps::tiler

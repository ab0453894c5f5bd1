/*
 * Wraps an OGR feature with its GEOS geometry and kind. Attribute lookups read the feature's own
 * fields first, then the "other_tags" pairs, which the constructor unpacks once.
 */
#include "SourceFeature.h"

namespace tolkmaps::tiler {

SourceFeature::SourceFeature(OGRFeatureUniquePtr feature, GeosContext::Geometry geometry, Kind kind)
    : m_feature(std::move(feature)), m_geometry(std::move(geometry)), m_kind(kind) {
    unpackOtherTags();
}

SourceFeature SourceFeature::clone(const GeosContext& geos) const {
    return SourceFeature(OGRFeatureUniquePtr(m_feature->Clone()),
                         geos.own(GEOSGeom_clone_r(geos.handle(), m_geometry.get())), m_kind);
}

std::string SourceFeature::attribute(const std::string& name) const {
    const int index = m_feature->GetFieldIndex(name.c_str());
    // A real field wins over an "other_tags" key of the same name, even when the field is null and
    // so reads as empty.
    if (index >= 0) return m_feature->IsFieldSetAndNotNull(index) ? m_feature->GetFieldAsString(index) : "";
    auto found = m_otherTags.find(name);
    return found == m_otherTags.end() ? "" : found->second;
}

SourceFeature::Kind SourceFeature::kindOf(OGRwkbGeometryType type) {
    // wkbFlatten drops the Z and M flags, so a 3D line still counts as LINE.
    switch (wkbFlatten(type)) {
        case wkbPoint:
        case wkbMultiPoint:
            return POINT;
        case wkbLineString:
        case wkbMultiLineString:
            return LINE;
        case wkbPolygon:
        case wkbMultiPolygon:
            return AREA;
        default:
            return NONE;
    }
}

// "other_tags" holds "key"=>"value" pairs separated by commas, with quotes
// and backslashes inside keys and values escaped by a backslash.
void SourceFeature::unpackOtherTags() {
    const int index = m_feature->GetFieldIndex("other_tags");
    if (index < 0 || !m_feature->IsFieldSetAndNotNull(index)) return;
    const std::string packed = m_feature->GetFieldAsString(index);
    std::string texts[2];
    int part = 0;
    bool quoted = false;
    for (size_t i = 0; i < packed.size(); ++i) {
        const char c = packed[i];
        // Inside quotes a backslash takes the next character literally, so an escaped quote does
        // not end the text.
        if (quoted && c == '\\' && i + 1 < packed.size()) {
            texts[part] += packed[++i];
        } else if (c == '"') {
            quoted = !quoted;
            // A closing quote on the value stores the pair: `"a"=>"b"` gives a → b. emplace keeps
            // the first value of a repeated key.
            if (!quoted && part == 1) {
                m_otherTags.emplace(texts[0], texts[1]);
                texts[0].clear();
                texts[1].clear();
                part = 0;
            }
        } else if (quoted) {
            texts[part] += c;
        } else if (c == '>') {
            // Outside quotes only the '>' of "=>" matters; commas, spaces and '=' are skipped.
            part = 1;
        }
    }
}

}  // namespace tolkmaps::tiler

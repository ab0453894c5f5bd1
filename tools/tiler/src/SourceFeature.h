#ifndef TOLKMAPS_TILER_SOURCEFEATURE_H
#define TOLKMAPS_TILER_SOURCEFEATURE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <ogrsf_frmts.h>

#include "GeosContext.h"

namespace tolkmaps::tiler {

// One feature read from an input layer: its id, its geometry on the world
// plane and its attributes. OpenStreetMap's packed "other_tags" attribute is
// unpacked, so its keys read like fields.
class SourceFeature {
public:
    enum Kind { NONE, POINT, LINE, AREA };

    SourceFeature(OGRFeatureUniquePtr feature, GeosContext::Geometry geometry, Kind kind);

    int64_t id() const { return m_feature->GetFID(); }
    void setId(int64_t id) { m_feature->SetFID(id); }
    Kind kind() const { return m_kind; }
    const GEOSGeometry* geometry() const { return m_geometry.get(); }
    void setGeometry(GeosContext::Geometry geometry) { m_geometry = std::move(geometry); }
    GeosContext::Geometry takeGeometry() { return std::move(m_geometry); }
    // A copy with its own OGR feature and geometry.
    SourceFeature clone(const GeosContext& geos) const;
    // The attribute as text; empty when the feature has no such attribute or
    // its value is null.
    std::string attribute(const std::string& name) const;

    // The kind of an OGR geometry type.
    static Kind kindOf(OGRwkbGeometryType type);

private:
    void unpackOtherTags();

    OGRFeatureUniquePtr m_feature;
    GeosContext::Geometry m_geometry;
    Kind m_kind;
    std::map<std::string, std::string> m_otherTags;
};

}  // namespace tolkmaps::tiler

#endif

#ifndef TOLKMAPS_TILER_OSMPROFILE_H
#define TOLKMAPS_TILER_OSMPROFILE_H

#include <string>

#include "Recipe.h"
#include "WorldBox.h"

namespace tolkmaps::tiler {

// The built-in OpenStreetMap profile made into the recipe for one extract:
// the shipped recipe (data/recipes/osm.json) with the extract as the input
// of its layers, each layer's levels cut to those at which the design
// tables draw its categories, the OpenStreetMap attribution, every tile over
// the extract's bounds made at the profile's levels, and the land that the
// extract's own coastlines leave within its bounds (CoastlineLand) under
// everything. Beyond the bounds the map shows what it showed without them.
class OsmProfile {
public:
    static constexpr const char* ATTRIBUTION = "\u00a9 OpenStreetMap contributors, ODbL 1.0";

    // Reads the extract's bounds (its PBF header) and coastlines and writes
    // the land into a temporary folder that lives as long as the object.
    // Throws SourceError (the extract cannot be read or declares no bounds),
    // RecipeError (the profile is bad) or std::runtime_error.
    explicit OsmProfile(const std::string& extractPath,
                        const std::string& profilePath = shippedProfile());
    ~OsmProfile();
    OsmProfile(const OsmProfile&) = delete;
    OsmProfile& operator=(const OsmProfile&) = delete;

    // The recipe; its land input stays readable while the object lives.
    Recipe recipe() const;
    const std::string& recipeText() const { return m_recipeText; }
    // The extract's bounds in degrees.
    const WorldBox& bounds() const { return m_bounds; }

    // The shipped profile of the source tree the tiler was built from.
    static std::string shippedProfile();

private:
    std::string writeLand(const std::string& extractPath) const;

    std::string m_profilePath;
    std::string m_folder;
    WorldBox m_bounds;
    std::string m_recipeText;
};

}  // namespace tolkmaps::tiler

#endif

#ifndef TOLKMAPS_TILER_PBFBOUNDS_H
#define TOLKMAPS_TILER_PBFBOUNDS_H

#include <optional>
#include <string>

#include "WorldBox.h"

namespace tolkmaps::tiler {

// The bounds that an OpenStreetMap PBF file declares in its header block
// (the box the extract was cut to), in degrees: west, south, east, north.
class PbfBounds {
public:
    // The header's box, or nothing when the file has none; throws
    // SourceError when the file cannot be read or its header is damaged.
    static std::optional<WorldBox> read(const std::string& path);
    // The same for the bytes of a header block (after inflating).
    static std::optional<WorldBox> ofHeaderBlock(const std::string& block);
};

}  // namespace tolkmaps::tiler

#endif

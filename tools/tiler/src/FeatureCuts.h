#ifndef TOLKMAPS_TILER_FEATURECUTS_H
#define TOLKMAPS_TILER_FEATURECUTS_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LabelPoint.h"
#include "WorldBox.h"

namespace tolkmaps::tiler {

// What cutting one feature for one recipe layer gave, in the order the cut
// made it: the parts for each tile (a tile named with no records still
// exists), the labels, the reasons it or its parts were left out, and
// whether it was used and where it lies.
struct FeatureCuts {
    struct Part {
        std::string quadKey;
        bool area = false;
        std::vector<std::vector<uint32_t>> records;
    };
    struct Label {
        std::string quadKey;
        LabelPoint label;
    };

    size_t layer = 0;
    std::string category;
    std::vector<Part> parts;
    std::vector<Label> labels;
    std::map<std::string, int64_t> dropped;
    bool used = false;
    std::optional<WorldBox> extent;  // of the feature, when used

    void drop(const std::string& reason) { ++dropped[reason]; }
};

}  // namespace tolkmaps::tiler

#endif

// Feeds arbitrary text to the attribution list reader. Every source it keeps
// must have a text, levels from low to high and finite boxes from south-west
// to north-east, and asking for the texts of any view must not fail.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DataAttribution.h"

namespace {

bool finiteBox(const qiv::BoundingBox& box) {
    return std::isfinite(box.southWest.latitude) && std::isfinite(box.southWest.longitude) &&
           std::isfinite(box.northEast.latitude) && std::isfinite(box.northEast.longitude) &&
           box.southWest.latitude <= box.northEast.latitude &&
           box.southWest.longitude <= box.northEast.longitude;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qiv::DataAttribution attribution = qiv::DataAttribution::fromJson(text);
    for (const qiv::DataAttribution::Source& source : attribution.sources()) {
        if (source.text.empty() || source.minLevel > source.maxLevel) std::abort();
        for (const qiv::BoundingBox& box : source.bounds) {
            if (!finiteBox(box)) std::abort();
        }
    }
    const qiv::BoundingBox world(qiv::LatLng(-90.0, -180.0), qiv::LatLng(90.0, 180.0));
    if (attribution.textsIn(0, 30, world).size() > attribution.sources().size()) std::abort();
    return 0;
}

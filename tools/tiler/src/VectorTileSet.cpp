#include "VectorTileSet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "SourceLayer.h"

namespace tolkmaps::tiler {

namespace {

const char* const kExtension = ".mvt";

// A number per OpenStreetMap object: its id with its type in the lowest two
// bits, so that a node and a way of the same id stay apart.
int64_t objectNumber(const std::string& type, const std::string& id) {
    const int64_t typeNumber = type == "node" ? 0 : type == "way" ? 1 : 2;
    return std::stoll(id) * 4 + typeNumber;
}

bool isWholeNumber(const std::string& text) {
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    return !text.empty() && text.size() < 18 && std::all_of(text.begin(), text.end(), digit);
}

}  // namespace

bool VectorTileSet::isPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('*') != std::string::npos && name.size() > 4 &&
           name.compare(name.size() - 4, 4, kExtension) == 0;
}

bool VectorTileSet::tileOf(const std::string& fileName, int& z, int& x, int& y) {
    int used = 0;
    if (std::sscanf(fileName.c_str(), "%d-%d-%d.mvt%n", &z, &x, &y, &used) != 3) return false;
    const long long side = z >= 0 && z <= 30 ? 1LL << z : 0;
    return static_cast<size_t>(used) == fileName.size() && x >= 0 && y >= 0 && x < side && y < side;
}

VectorTileSet::VectorTileSet(const std::string& pattern, const std::string& layerName, const std::string& where,
                             GeosContext& geos) {
    const std::vector<std::string> files = tileFiles(pattern);
    if (files.empty()) throw SourceError("no vector tile matches " + pattern);
    size_t filtered = 0;
    for (const auto& file : files) filtered += readTile(file, layerName, where, geos) ? 1 : 0;
    if (filtered == 0) throw SourceError("no tile of " + pattern + " takes the filter \"" + where + "\"");
    for (auto& parts : m_features) {
        if (parts.rest.empty()) continue;
        auto geometry = joined(geos, parts);
        if (geometry) parts.first->setGeometry(std::move(geometry));
    }
}

// The files of the pattern's folder whose names are "Z-X-Y.mvt" and match
// the pattern around its "*", sorted so that runs are repeatable.
std::vector<std::string> VectorTileSet::tileFiles(const std::string& pattern) {
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const size_t star = name.find('*');
    const std::string before = name.substr(0, star);
    const std::string after = name.substr(star + 1);
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        int z = 0;
        int x = 0;
        int y = 0;
        const bool matches = file.size() >= before.size() + after.size() && file.compare(0, before.size(), before) == 0 &&
                             file.compare(file.size() - after.size(), after.size(), after) == 0;
        if (matches && tileOf(file, z, x, y)) files.push_back(folder + "/" + file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// False when the tile lacks a field that the filter names (it then holds
// none of the wanted features); throws SourceError when it cannot be read.
bool VectorTileSet::readTile(const std::string& path, const std::string& layerName, const std::string& where,
                             GeosContext& geos) {
    int z = 0;
    int x = 0;
    int y = 0;
    tileOf(path.substr(path.rfind('/') + 1), z, x, y);
    SourceLayer layer(path, layerName, "", {"X=" + std::to_string(x), "Y=" + std::to_string(y), "Z=" + std::to_string(z)});
    if (!layer.filter(where)) return false;
    while (auto feature = layer.next(geos, m_skipped)) add(std::move(*feature));
    return true;
}

void VectorTileSet::add(SourceFeature feature) {
    const std::string type = feature.attribute("@type");
    const std::string id = feature.attribute("@id");
    if (!isWholeNumber(id)) {
        m_features.push_back(Parts{std::move(feature), {}});
        return;
    }
    const std::string name = type + "/" + id;
    auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        feature.setId(objectNumber(type, id));
        m_byName.emplace(name, m_features.size());
        m_features.push_back(Parts{std::move(feature), {}});
        return;
    }
    ++m_joinedRepeats;
    Parts& parts = m_features[found->second];
    if (feature.kind() != SourceFeature::POINT && feature.kind() == parts.first->kind())
        parts.rest.push_back(feature.takeGeometry());
}

std::optional<SourceFeature> VectorTileSet::next(GeosContext&, int64_t& skipped) {
    skipped += m_skipped;
    m_skipped = 0;
    if (m_next >= m_features.size()) return std::nullopt;
    return std::move(m_features[m_next++].first);
}

// Areas unioned, lines unioned (which drops the stretches that two tiles
// share) and merged into as few lines as meet end to end. Null when GEOS
// cannot join them; the first part then stands alone.
GeosContext::Geometry VectorTileSet::joined(GeosContext& geos, Parts& parts) {
    std::vector<GEOSGeometry*> pieces{GEOSGeom_clone_r(geos.handle(), parts.first->geometry())};
    for (auto& part : parts.rest) pieces.push_back(part.release());
    parts.rest.clear();
    auto collection = geos.own(GEOSGeom_createCollection_r(geos.handle(), GEOS_GEOMETRYCOLLECTION, pieces.data(),
                                                           static_cast<unsigned>(pieces.size())));
    if (!collection) return nullptr;
    auto unioned = geos.own(GEOSUnaryUnion_r(geos.handle(), collection.get()));
    if (!unioned || parts.first->kind() != SourceFeature::LINE) return unioned;
    return geos.own(GEOSLineMerge_r(geos.handle(), unioned.get()));
}

}  // namespace tolkmaps::tiler

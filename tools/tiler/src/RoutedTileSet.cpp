/*
 * Gathers the features of a folder of vector tiles for several readers and rebuilds the objects
 * that the tiles cut apart. The constructor lists the tile files and reads each tile's named
 * layers. Each feature some reader takes goes to add, which groups the parts by "@type/@id". Once
 * every tile is read, makeJobs joins each object's parts per set of readers and orders the results
 * by first reading. next hands them out in that order.
 */
#include "RoutedTileSet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "FeatureProjection.h"
#include "SourceLayer.h"
#include "VectorTileSet.h"

namespace tolkmaps::tiler {

namespace {

// A number per OpenStreetMap object: its id with its type in the lowest two
// bits, so that a node and a way of the same id stay apart.
int64_t objectNumber(const std::string& type, const std::string& id) {
    // Nodes get 0, ways 1 and any other type 2: way 42 becomes 42 * 4 + 1 = 169.
    const int64_t typeNumber = type == "node" ? 0 : type == "way" ? 1 : 2;
    return std::stoll(id) * 4 + typeNumber;
}

bool isWholeNumber(const std::string& text) {
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // Only digits, and at most 17 of them, so stoll succeeds and the product with four stays
    // inside int64_t; an id with a sign or any other character fails.
    return !text.empty() && text.size() < 18 && std::all_of(text.begin(), text.end(), digit);
}

}  // namespace

RoutedTileSet::RoutedTileSet(const std::string& pattern, const std::vector<LayerFilter>& readers, GeosContext& geos)
    : m_filtered(readers.size(), false), m_skipped(readers.size(), 0), m_joinedRepeats(readers.size(), 0) {
    const std::vector<std::string> files = tileFiles(pattern);
    if (files.empty()) throw SourceError("no vector tile matches " + pattern);
    for (const auto& file : files) readTile(file, readers, geos);
    for (size_t reader = 0; reader < readers.size(); ++reader) {
        // A reader counts as filtered once its filter has compiled on the layer of at least one
        // tile.
        if (!m_filtered[reader])
            throw SourceError("no tile of " + pattern + " takes the filter \"" + readers[reader].where + "\"");
    }
    // Joining waits until every tile is read, because an object's parts come from different tiles.
    makeJobs(geos);
}

std::vector<std::string> RoutedTileSet::tileFiles(const std::string& pattern) {
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const size_t star = name.find('*');
    const std::string before = name.substr(0, star);
    const std::string after = name.substr(star + 1);
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overload makes a missing folder yield no files, which the constructor then
    // reports, instead of throwing here.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        int z = 0;
        int x = 0;
        int y = 0;
        const bool matches = file.size() >= before.size() + after.size() && file.compare(0, before.size(), before) == 0 &&
                             file.compare(file.size() - after.size(), after.size(), after) == 0;
        if (matches && VectorTileSet::tileOf(file, z, x, y)) files.push_back(folder + "/" + file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each layer the readers name, read once; a reader whose filter names a
// field the tile's schema lacks takes nothing from it.
void RoutedTileSet::readTile(const std::string& path, const std::vector<LayerFilter>& readers, GeosContext& geos) {
    int z = 0;
    int x = 0;
    int y = 0;
    VectorTileSet::tileOf(path.substr(path.rfind('/') + 1), z, x, y);
    GDALDatasetUniquePtr dataset = SourceLayer::openDataset(
        path, {"X=" + std::to_string(x), "Y=" + std::to_string(y), "Z=" + std::to_string(z)});
    std::vector<std::string> layerNames;
    // Each layer is listed once, in the order in which readers first name it.
    for (const auto& reader : readers) {
        if (std::find(layerNames.begin(), layerNames.end(), reader.layerName) == layerNames.end())
            layerNames.push_back(reader.layerName);
    }
    for (const auto& layerName : layerNames) {
        OGRLayer* layer = SourceLayer::layerOf(*dataset, path, layerName);
        const FeatureProjection projection(*layer, path);
        std::vector<std::pair<size_t, std::unique_ptr<OGRFeatureQuery>>> filters;
        for (size_t reader = 0; reader < readers.size(); ++reader) {
            if (readers[reader].layerName != layerName) continue;
            std::unique_ptr<OGRFeatureQuery> query;
            if (!readers[reader].where.empty()) {
                query = std::make_unique<OGRFeatureQuery>();
                // A filter that fails to compile against this tile's layer leaves the reader out
                // of this tile, without an error.
                if (query->Compile(layer, readers[reader].where.c_str()) != OGRERR_NONE) continue;
            }
            m_filtered[reader] = true;
            filters.emplace_back(reader, std::move(query));
        }
        layer->ResetReading();
        while (OGRFeature* raw = layer->GetNextFeature()) {
            OGRFeatureUniquePtr feature(raw);
            // Readers are pushed in ascending order, which the binary_search in makeJobs relies
            // on.
            std::vector<size_t> takers;
            for (const auto& filter : filters) {
                if (!filter.second || filter.second->Evaluate(feature.get())) takers.push_back(filter.first);
            }
            if (takers.empty()) continue;
            auto converted = projection.convert(geos, std::move(feature));
            if (!converted) {
                for (size_t reader : takers) ++m_skipped[reader];
                continue;
            }
            add(std::move(*converted), std::move(takers));
        }
    }
}

void RoutedTileSet::add(SourceFeature feature, std::vector<size_t> readers) {
    const std::string type = feature.attribute("@type");
    const std::string id = feature.attribute("@id");
    // m_parts counts every part added across all tiles, which gives the part's place in reading
    // order.
    Part part{std::nullopt, std::move(readers), m_parts++};
    // Without a numeric id, the feature becomes an object of its own.
    if (!isWholeNumber(id)) {
        part.feature = std::move(feature);
        m_objects.push_back(Object{});
        m_objects.back().parts.push_back(std::move(part));
        return;
    }
    feature.setId(objectNumber(type, id));
    part.feature = std::move(feature);
    // emplace keeps the first index for a known name; a new name maps to the index of the object
    // about to be pushed.
    auto found = m_byName.emplace(type + "/" + id, m_objects.size());
    if (found.second) m_objects.push_back(Object{});
    m_objects[found.first->second].parts.push_back(std::move(part));
}

void RoutedTileSet::makeJobs(GeosContext& geos) {
    for (auto& object : m_objects) makeJobs(geos, object);
    m_objects.clear();
    m_byName.clear();
    // The sort is stable, so jobs from one object that share a first part keep their map order.
    std::stable_sort(m_jobs.begin(), m_jobs.end(), [](const Job& a, const Job& b) { return a.order < b.order; });
}

// One feature per set of readers that took the same parts: the first of
// them with the others joined to it (those of its kind; a point stands
// alone).
void RoutedTileSet::makeJobs(GeosContext& geos, Object& object) {
    // Keyed by the list of part indices a reader took, so readers that take the same parts fall
    // into one group.
    std::map<std::vector<size_t>, std::vector<size_t>> readersByParts;
    for (size_t reader = 0; reader < m_filtered.size(); ++reader) {
        std::vector<size_t> taken;
        for (size_t i = 0; i < object.parts.size(); ++i) {
            const auto& readers = object.parts[i].readers;
            if (std::binary_search(readers.begin(), readers.end(), reader)) taken.push_back(i);
        }
        if (!taken.empty()) readersByParts[taken].push_back(reader);
    }
    // With a single group, no other job needs the parts, so the first part's feature is moved
    // rather than cloned.
    const bool shared = readersByParts.size() == 1;
    for (auto& group : readersByParts) {
        const std::vector<size_t>& taken = group.first;
        // For example, parts {0, 2, 3} add 2 to each reader of the group.
        for (size_t reader : group.second) m_joinedRepeats[reader] += static_cast<int64_t>(taken.size() - 1);
        Part& firstPart = object.parts[taken[0]];
        SourceFeature first = shared ? std::move(*firstPart.feature) : firstPart.feature->clone(geos);
        std::vector<GeosContext::Geometry> rest;
        for (size_t i = 1; i < taken.size(); ++i) {
            const SourceFeature& part = *object.parts[taken[i]].feature;
            if (first.kind() == SourceFeature::POINT || part.kind() != first.kind()) continue;
            // Cloned because other groups may use the same part.
            rest.push_back(geos.own(GEOSGeom_clone_r(geos.handle(), part.geometry())));
        }
        if (!rest.empty()) {
            auto geometry = joined(geos, first, rest);
            // If joining fails, the first part keeps its own geometry.
            if (geometry) first.setGeometry(std::move(geometry));
        }
        m_jobs.push_back(Job{firstPart.order, std::move(first), group.second});
    }
}

std::optional<SourceFeature> RoutedTileSet::next(std::vector<size_t>& readers) {
    if (m_next >= m_jobs.size()) return std::nullopt;
    Job& job = m_jobs[m_next++];
    // Moving out leaves the job empty, so each job is handed out once.
    readers = std::move(job.readers);
    return std::move(job.feature);
}

// Areas unioned, lines unioned (which drops the stretches that two tiles
// share) and merged into as few lines as meet end to end. Null when GEOS
// cannot join them; the first part then stands alone.
GeosContext::Geometry RoutedTileSet::joined(GeosContext& geos, const SourceFeature& first,
                                            std::vector<GeosContext::Geometry>& rest) {
    // The collection owns its pieces, so first's geometry goes in as a clone while the other
    // parts' geometries are released into it.
    std::vector<GEOSGeometry*> pieces{GEOSGeom_clone_r(geos.handle(), first.geometry())};
    for (auto& part : rest) pieces.push_back(part.release());
    rest.clear();
    auto collection = geos.own(GEOSGeom_createCollection_r(geos.handle(), GEOS_GEOMETRYCOLLECTION, pieces.data(),
                                                           static_cast<unsigned>(pieces.size())));
    if (!collection) return nullptr;
    auto unioned = geos.own(GEOSUnaryUnion_r(geos.handle(), collection.get()));
    // Areas return the union; lines are also merged end to end.
    if (!unioned || first.kind() != SourceFeature::LINE) return unioned;
    return geos.own(GEOSLineMerge_r(geos.handle(), unioned.get()));
}

}  // namespace tolkmaps::tiler

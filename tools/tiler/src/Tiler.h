#ifndef TOLKMAPS_TILER_TILER_H
#define TOLKMAPS_TILER_TILER_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FeatureCuts.h"
#include "FeatureCutter.h"
#include "GeosContext.h"
#include "IndoorBuilder.h"
#include "IndoorTile.h"
#include "LayerFilter.h"
#include "ProgressBar.h"
#include "Recipe.h"
#include "SourceFeature.h"
#include "BatchRunner.h"
#include "TileContent.h"
#include "TileSet.h"
#include "TileSpill.h"
#include "TilerStats.h"

namespace tolkmaps::tiler {

class StoreWriter;
class DetailWriter;

// Makes a tile store from a recipe: reads every input once for all the
// layers that name it, cuts their features into the tiles of their levels on
// all threads (areas clipped and triangulated, lines clipped with a margin
// and split, points as labels in the one tile that holds them; see
// FeatureCutter), holds the cut tiles within a memory budget (spilling the
// rest to disk sorted by tile), encodes the tiles on all threads, the
// background map (the tiles of the recipe's background levels in one group)
// and the global data (the design sets with their icons), and writes them with the versions and the service
// id into a new store that replaces the old one only when complete. The
// indoor inputs become the detail files of DETAIL_LEVEL in the folder
// "detail" next to the store (the kit's data path), replaced together with
// the store.
class Tiler {
public:
    struct Options {
        unsigned threads = 0;  // threads that cut and encode; 0: one per core
        // Bytes of cut tile contents held in memory; beyond them the contents
        // go to run files sorted by tile (in `spillFolder`, the system's
        // temporary folder when empty) and are merged back when written.
        int64_t memoryBytes = int64_t(1024) << 20;
        std::string spillFolder;
    };

    Tiler(Recipe recipe, ProgressBar& progress, Options options);
    Tiler(Recipe recipe, ProgressBar& progress) : Tiler(std::move(recipe), progress, Options()) {}
    ~Tiler();

    // The whole run: the recipe checked (RecipeCheck), cut and written.
    // Throws RecipeError (the recipe asks for what cannot be drawn or
    // read), SourceError (an input cannot be read),
    // TileStoreError (the store cannot be written) or std::runtime_error
    // (the design sets cannot be built); the old store then stays as it was.
    void run(const std::string& storePath);
    // The steps of `run`: cut every layer into tile contents ...
    void cut();
    // ... and encode and write them.
    void write(const std::string& storePath);

    const TilerStats& stats() const { return m_stats; }
    // Every tile made, with its content when nothing had to be spilled to
    // disk (else the contents that were still in memory).
    const std::map<std::string, TileContent>& tiles() const { return m_tiles; }
    const std::map<std::string, IndoorTile>& detailTiles() const { return m_detailTiles; }
    // The folder of the detail files that a run into `storePath` writes.
    static std::string detailFolder(const std::string& storePath);

    // Object id of a label (see FeatureCutter::objectId).
    static uint64_t objectId(size_t layerIndex, int64_t featureId);

private:
    // The recipe layers that read one input, in recipe order.
    struct Input {
        std::string path;
        std::vector<size_t> layers;
    };
    // A feature read and the recipe layers that take it.
    struct Job {
        SourceFeature feature;
        std::vector<size_t> layers;
    };
    using Feed = std::function<std::optional<Job>()>;

    void limitOsmNodeCache() const;
    std::vector<Input> inputs(bool fillTiles) const;
    void cutInput(const Input& input);
    void cutVectorTiles(const Input& input);
    void cutRouted(const Input& input);
    // The filters of the layers that read `input`, in its layers' order.
    std::vector<LayerFilter> filtersOf(const Input& input) const;
    // `feature` as the job of the layers of `input` that took it (indexes
    // into its layers), counted for each.
    Job jobFor(const Input& input, SourceFeature&& feature, const std::vector<size_t>& takers);
    // Reads jobs from `feed` in batches, cuts each batch on the pool while
    // the next is read, and takes in the cuts in reading order, so that the
    // tiles are the same for any number of threads.
    void cutJobs(const Feed& feed, const std::function<double()>& share);
    void takeIn(FeatureCuts& cuts);
    void cutIndoor();
    void writeDetail(DetailWriter& writer);
    // The tiles made so far, per level: what the layers that fill tiles fill.
    void collectFillTargets();
    std::vector<WorldBox> fillRegions(const RecipeLayer& layer) const;
    void addCoverage(const Recipe::Coverage& coverage, int level);
    void addLayerStats();
    void writeTiles(StoreWriter& writer, std::vector<std::string>& background, uint64_t& digest);
    void writeGlobalData(StoreWriter& writer, uint64_t tileDigest, const std::vector<std::string>& background);
    void noteUsed(size_t layer, const WorldBox& extent);
    std::string attributions() const;

    Recipe m_recipe;
    ProgressBar& m_progress;
    Options m_options;
    GeosContext m_geos;  // the reading thread's
    BatchRunner m_pool;
    std::map<int, TileSet> m_fillTargets;
    std::vector<std::unique_ptr<FeatureCutter>> m_cutters;  // one per pool thread
    std::map<std::string, TileContent> m_tiles;
    TileSpill m_spill;
    int64_t m_contentBytes = 0;  // about what m_tiles' contents take
    int64_t m_progressDone = 0;  // units of the current input reported
    // Per recipe layer: the extent of the features it used (none: nothing
    // used), the features read and the seconds spent cutting them.
    std::vector<std::optional<WorldBox>> m_usedExtents;
    std::vector<int64_t> m_layerFeatures;
    std::vector<double> m_layerSeconds;
    TilerStats m_stats;
    IndoorBuilder m_indoor;
    std::map<std::string, IndoorTile> m_detailTiles;
};

}  // namespace tolkmaps::tiler

#endif

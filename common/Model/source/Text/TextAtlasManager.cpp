/*
 * Serves label atlases from the memory atlas caches and schedules the missing ones on the
 * manager's own thread pool. The get calls look up each key through CacheController while holding
 * the pixel-buffer lock, and restore pixels into pooled buffers only for the keys asked for;
 * giveBackPixels returns those buffers after upload. The request calls first claim (owner, design,
 * atlas key) in the global in-flight list, so a key already being made is skipped. They then copy
 * the tile's label section and enqueue a TextAtlasCreator holding that copy, the languages and the
 * design sets in use.
 */
#include "TextAtlasManager.h"

#include <algorithm>

#include "CacheController.h"
#include "DesignController.h"
#include "DesignRecord.h"
#include "K7DataGroup.h"
#include "K7DataTile.h"
#include "Log.h"
#include "Mutex.h"
#include "PixelBufferPool.h"
#include "TextAtlasCreator.h"
#include "ThreadPool.h"

namespace qiv {

namespace {

// In the body of an indoor tile, floor f is child f + 1.
constexpr size_t kFirstFloorChild = 1;

// Linear search; the key lists are per-frame tile lists.
bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

TextAtlasManager::TextAtlasManager(const std::string& name)
    : m_name(name),
      m_pool(std::make_unique<ThreadPool>(WORKERS, ThreadPriority::kBackground)),
      m_pixelBuffers(std::make_unique<PixelBufferPool>()) {}

TextAtlasManager::~TextAtlasManager() {
    // The workers are stopped before the in-flight entries are cleared; entries of queued tasks
    // that never ran would otherwise stay in the global list and keep a later manager of the same
    // name from making those atlases.
    m_pool.reset();
    releaseAllInFlight();
}

std::string TextAtlasManager::indoorKey(const std::string& key, int floor) {
    // For example, key "1230" and floor 2 give "1230_2", and floor -1 gives "1230_-1".
    return key + "_" + std::to_string(floor);
}

void TextAtlasManager::getAtlas(const std::string& design, const std::vector<std::string>& keys,
                                AtlasPlacementMap& infos, AtlasImageMap& images,
                                const std::vector<std::string>& withPixels) const {
    // The cache controller locks each look-up; pixels are restored outside
    // its locks, into buffers of this manager's own.
    MutexLock lock(m_pixelBuffersMutex);
    for (const std::string& key : keys) {
        std::vector<_TextAtlasInfo> placements;
        std::vector<AtlasImage> atlas;
        // A non-zero answer means no finished atlas for this key, so the key gets no entry rather
        // than an empty one.
        if (CacheController::getMemoryAtlas(m_name, design, {design, key}, &placements, &atlas,
                                            contains(withPixels, key), m_pixelBuffers.get()) != 0) {
            continue;
        }
        // A key listed twice is looked up twice, and the later result replaces the earlier.
        infos[key] = std::move(placements);
        images[key] = std::move(atlas);
    }
}

void TextAtlasManager::getIndoorAtlas(const std::string& design, const std::vector<std::string>& keys, int floor,
                                      AtlasPlacementMap& infos, AtlasImageMap& images,
                                      const std::vector<std::string>& withPixels) const {
    MutexLock lock(m_pixelBuffersMutex);
    for (const std::string& key : keys) {
        std::vector<_TextAtlasInfo> placements;
        std::vector<AtlasImage> atlas;
        // Indoor look-ups go by (design, indoor key) alone, without the owner name, yet results
        // and `withPixels` use the plain quad key.
        if (CacheController::getMemoryAtlasIndoor({design, indoorKey(key, floor)}, &placements,
                                                  &atlas, contains(withPixels, key),
                                                  m_pixelBuffers.get()) != 0) {
            continue;
        }
        infos[key] = std::move(placements);
        images[key] = std::move(atlas);
    }
}

void TextAtlasManager::giveBackPixels(AtlasImageMap& images) {
    MutexLock lock(m_pixelBuffersMutex);
    for (auto& [key, tileImages] : images) {
        // The samples move into the pool, so the next restore can reuse the allocation instead of
        // allocating again.
        for (AtlasImage& image : tileImages) m_pixelBuffers->giveBack(std::move(image.samples));
    }
}

void TextAtlasManager::releasePixelBuffers() {
    MutexLock lock(m_pixelBuffersMutex);
    m_pixelBuffers->clear();
}

int TextAtlasManager::getAtlasRequest(const std::string& design, const std::vector<std::string>& missing,
                                      const std::map<std::string, const K7DataGroup*>& tiles) {
    int scheduled = 0;
    for (const auto& [key, tile] : tiles) {
        // The claim is made only for missing keys, and a failed claim means another task already
        // makes this atlas.
        if (!contains(missing, key) || !markInFlight(design, key)) continue;
        K7DataGroup* data = dataGroup(tile);
        // The languages are read before copySection runs, because copySection clears the tile's
        // section after copying it.
        const std::vector<std::string> languages =
            TextAtlasCreator::languageCodes(data ? DesignRecord::child(*data, K7DataTile::INDOOR_SECTION) : nullptr);
        auto creator = std::make_shared<TextAtlasCreator>(m_name, design, key, copySection(tile, K7DataTile::POINT_SECTION),
                                                          m_fontPath);
        // The lambda holds the creator's shared pointer, which keeps the copied records alive
        // until the task ends, and it captures the design sets in use now; the pin keeps those
        // sets for the task's run.
        m_pool->enqueue([creator, languages, designs = DesignController::inUse()] {
            DesignController::Pin pin(designs);
            creator->create(languages);
        });
        ++scheduled;
    }
    return scheduled;
}

int TextAtlasManager::getIndoorAtlasRequest(const std::string& design, int floor,
                                            const std::map<std::string, int>& floors,
                                            const std::map<std::string, const K7DataGroup*>& tiles) {
    int scheduled = 0;
    for (const auto& [key, tile] : tiles) {
        const auto index = floors.find(key);
        // A negative index means the tile has no such floor. Floor index 0 selects child 1 of the
        // tile body.
        if (index == floors.end() || index->second < 0) continue;
        // The in-flight entry uses the indoor key, while the creator receives the plain quad key
        // and the floor.
        if (!markInFlight(design, indoorKey(key, floor))) continue;
        auto creator = std::make_shared<TextAtlasCreator>(
            m_name, design, key, copySection(tile, static_cast<size_t>(index->second) + kFirstFloorChild), m_fontPath);
        m_pool->enqueue([creator, floor, designs = DesignController::inUse()] {
            DesignController::Pin pin(designs);
            creator->createIndoor(floor);
        });
        ++scheduled;
    }
    return scheduled;
}

bool TextAtlasManager::markInFlight(const std::string& design, const std::string& atlasKey) const {
    // All three parts must match, so the same key under another owner or design can be made at the
    // same time.
    const AtlasInFlight entry{m_name, design, atlasKey};
    MutexLock lock(g_mutexAtlasList);
    if (std::find(g_threadListAtlas.begin(), g_threadListAtlas.end(), entry) != g_threadListAtlas.end()) {
        return false;
    }
    g_threadListAtlas.push_back(entry);
    return true;
}

void TextAtlasManager::releaseAllInFlight() const {
    MutexLock lock(g_mutexAtlasList);
    // Removes every entry of this owner, whatever its design.
    g_threadListAtlas.erase(std::remove_if(g_threadListAtlas.begin(), g_threadListAtlas.end(),
                                           [this](const AtlasInFlight& entry) { return std::get<0>(entry) == m_name; }),
                            g_threadListAtlas.end());
}

K7DataGroup* TextAtlasManager::dataGroup(const K7DataGroup* tile) {
    return K7DataTile::body(tile);
}

std::shared_ptr<K7DataGroup> TextAtlasManager::copySection(const K7DataGroup* tile, size_t index) {
    K7DataGroup* data = dataGroup(tile);
    K7DataGroup* section = data ? DesignRecord::child(*data, index) : nullptr;
    // With no body or no such child, the task gets no records.
    if (!section) return nullptr;
    const char* bytes = section->getBinary();
    auto copy = std::make_shared<K7DataGroup>();
    // The bytes are copied into a group owned by the task, so the tile cache entry may be dropped
    // while the task runs.
    const bool whole = copy->setBinaryBounded(bytes, section->getSizeAll());
    // The section is cleared whether or not the copy is whole, which frees the tile's own copy of
    // the records.
    section->clear();
    if (!whole) {
        K7D_LOG_ERROR("Label records could not be copied. index:", index);
        return nullptr;
    }
    return copy;
}

}  // namespace qiv

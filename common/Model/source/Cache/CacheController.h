#ifndef TOLKMAPS_MODEL_CACHECONTROLLER_H
#define TOLKMAPS_MODEL_CACHECONTROLLER_H

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AbsentTiles.h"
#include "LocalCache.h"
#include "MemoryCache.h"
#include "MemoryCacheAtlas.h"
#include "Mutex.h"
#include "Settings.h"
#include "StringPairHash.h"
#include "TextAtlasInfo.h"

class K7DataCtg;

namespace qiv {

// The process-wide caches of map data: decoded tiles in memory, the keys the
// service has no tile for, raw tile bytes on disk under a byte limit, the
// compressed global data file, and the label atlases of map tiles (one cache
// per owner and design) and of indoor floors.
// Memory operations (tiles, absent keys and atlases) run under `m_mutex`, disk operations
// under `m_diskMutex`; neither is held while a tile is decoded, and the
// memory lock, which every frame takes, is never held across disk I/O.
// Paths start at the settings' cacheDir: tiles below cacheDir + localPath,
// the global file at cacheDir + globalPath + m_cid + globalDataExt.
class CacheController {
public:
    using AtlasCache = MemoryCacheAtlas<_TextAtlasInfo>;
    using AtlasImage = AtlasCache::AtlasImage;

    // Takes the paths of the settings and the service id for the disk cache.
    static void configure(const Settings& settings, const std::string& cid);
    // Sets the disk cache's byte limit and evicts least recently used tiles down to it.
    static void setSize(uint64_t bytes);
    // Switches the disk cache (tiles and global file) on or off.
    static void setEnabled(bool enabled);

    // 0 and a reference to the tile when cached (it becomes the most
    // recent); -1 otherwise. An entry holding no record is dropped.
    static int getMemory(const StringPair& key, TileRef& tile);
    // Stores a decoded tile unless one is cached under `key` already, and
    // answers the cached one, so that a look-up and a fetch storing the same
    // tile agree on one record.
    static TileRef putMemory(const StringPair& key, TileRef tile);
    static bool existMemory(const StringPair& key);
    // How many tiles the memory cache keeps, and a new bound (evicting down to it).
    static int memoryCapacity();
    static void setMemoryCapacity(int capacity);
    // Grows the memory cache to keep at least `tiles` tiles, up to
    // MemoryCache::MAX_CAPACITY; false when that bound is too small.
    static bool reserveMemory(int tiles);
    static void eraseMemory(const StringPair& key);
    // Empties the memory tile cache, the absent keys and every map label
    // atlas cache (their capacities stay); the indoor atlas cache is left as it is.
    static void clearMemory();

    // Records that the service answered `key` without a tile for tile data
    // `version`; see AbsentTiles.
    static void putAbsent(const StringPair& key, const std::string& version);
    // Whether the service answered `key` without a tile for `version`.
    static bool isAbsent(const StringPair& key, const std::string& version);

    // Tile bytes from disk into a new[] buffer (free with delete[]); -1 when
    // disabled or absent. `value` is LocalCache::createValue(key).
    static int getLocalDraw(const StringPair& key, const std::string& value, char*& buffer,
                            int* length);
    // The tile decoded from disk (bounded by the file's length) into a new
    // record; decoded outside both locks. A truncated or corrupt file is
    // dropped, so the tile is fetched again. -1 when disabled, absent or dropped.
    static int getLocalDrawRecord(const StringPair& key, const std::string& value, TileRef& tile);
    // Stores tile bytes on disk; -1 when disabled or not written.
    static int putLocalDraw(const StringPair& key, const std::string& value, const char* data,
                            int length);
    // Pins the pair for `owner` and stores the bytes, in one step so that
    // the tile is never evictable in between; -1 when disabled or not written.
    static int putLocalDrawPinned(const StringPair& key, const std::string& value, const char* data,
                                  int length, const std::string& owner);
    // Pins a pair for `owner` (see LocalCache::pin); -1 when disabled or refused.
    static int pinLocalDraw(const StringPair& key, const std::string& owner);
    // Drops every pin of `owner`; tiles no other owner pins become evictable.
    static void unpinAllLocalDraw(const std::string& owner);
    // How many owners pin the pair.
    static int localPinCount(const StringPair& key);
    // The stored tile's size in bytes; -1 when disabled or not stored.
    static int64_t localDrawSize(const StringPair& key);
    // The mean size of the tiles on disk in bytes; 0 when there are none.
    static uint64_t averageLocalDrawSize();
    // Drops one tile from the disk cache.
    static void eraseLocalDraw(const StringPair& key);
    // Removes the whole tile directory and forgets its index.
    static void clearLocalDraw();

    // The global data file into a new[] buffer; 0 when enabled and at least
    // one byte was read, else -1.
    static int getLocalGlobal(char*& buffer, int* length);
    // Writes the global data file when enabled (0 or -1); -1 when disabled.
    static int putLocalGlobal(const char* data, int length);
    // Deletes the global data file, enabled or not.
    static void clearLocalGlobal();

    // Creates the tile and global directories below cacheDir and rebuilds
    // the disk index from the tile files found there.
    static void createDirs();
    // Creates cacheDir + "/" + relative step by step when it is missing.
    static void createPath(const std::string& relative);

    // Makes the atlas cache of (owner, design) when it is missing.
    static void createMemoryAtlas(const std::string& owner, const std::string& design);
    // -1 when (owner, design) has no atlas cache or `key` no atlas; else 0 with
    // the placements and the square images, pixels restored only `withPixels`
    // (into buffers taken from `buffers` when given).
    static int getMemoryAtlas(const std::string& owner, const std::string& design,
                              const StringPair& key, std::vector<_TextAtlasInfo>* infos,
                              std::vector<AtlasImage>* images, bool withPixels,
                              PixelBufferPool* buffers = nullptr);
    // Stores compressed copies when the atlas cache of (owner, design) exists.
    static void putMemoryAtlas(const std::string& owner, const std::string& design,
                               const StringPair& key, const std::vector<_TextAtlasInfo>* infos,
                               const std::vector<AtlasImage>* images);
    // Stores an entry packed beforehand (AtlasCache::pack), so that the
    // caller compresses without holding its own locks.
    static void putMemoryAtlas(const std::string& owner, const std::string& design, const StringPair& key,
                               AtlasCache::Entry entry);
    static bool existAtlas(const std::string& owner, const std::string& design, const StringPair& key);
    // Removes every atlas cache of the owner.
    static void eraseMemoryAtlas(const std::string& owner);
    // Empties the atlas cache of (owner, design); the cache itself stays.
    static void eraseMemoryAtlas(const std::string& owner, const std::string& design);
    // The same on the indoor floors' atlas cache, pixels restored only
    // `withPixels` (into buffers taken from `buffers` when given).
    static int getMemoryAtlasIndoor(const StringPair& key, std::vector<_TextAtlasInfo>* infos,
                                    std::vector<AtlasImage>* images, bool withPixels,
                                    PixelBufferPool* buffers = nullptr);
    static void putMemoryAtlasIndoor(const StringPair& key, const std::vector<_TextAtlasInfo>* infos,
                                     const std::vector<AtlasImage>* images);
    static void putMemoryAtlasIndoor(const StringPair& key, AtlasCache::Entry entry);
    static bool existAtlasIndoor(const StringPair& key);

    // Guards the memory tile cache, the absent keys and the atlas caches. Innermost: taken
    // alone or inside the frame, pixel buffer or atlas store lock; never with m_diskMutex.
    static Mutex m_mutex;
    // Guards the disk cache's index, files and paths. Held across file operations,
    // so FileManager's lock nests inside; never together with m_mutex.
    static Mutex m_diskMutex;

    static MemoryCache m_memoryCache TM_GUARDED_BY(m_mutex);
    static AbsentTiles m_absentTiles TM_GUARDED_BY(m_mutex);
    // Owner name to design name to that design's label atlases.
    static std::map<std::string, std::map<std::string, std::unique_ptr<AtlasCache>>> m_mCacheAtlas
        TM_GUARDED_BY(m_mutex);
    static AtlasCache m_mCacheAtlasIndoor TM_GUARDED_BY(m_mutex);
    static LocalCache m_localCache TM_GUARDED_BY(m_diskMutex);
    static std::atomic<bool> m_isEnablelocalCache;
    static std::string m_cid TM_GUARDED_BY(m_diskMutex);
    static Settings m_setting TM_GUARDED_BY(m_diskMutex);

private:
    // The atlas cache of (owner, design), or null.
    static AtlasCache* findAtlas(const std::string& owner, const std::string& design)
        TM_REQUIRES(m_mutex);
    static void makePath(const std::string& relative) TM_REQUIRES(m_diskMutex);
    static std::string tileRoot() TM_REQUIRES(m_diskMutex);
    static std::string globalFile() TM_REQUIRES(m_diskMutex);
};

} // namespace qiv

#endif

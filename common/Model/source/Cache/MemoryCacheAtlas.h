#ifndef TOLKMAPS_MODEL_MEMORYCACHEATLAS_H
#define TOLKMAPS_MODEL_MEMORYCACHEATLAS_H

#include <memory>
#include <vector>

#include <lz4.h>

#include "K7D_STR_IMPIXEL.h"
#include "LRUCache.h"
#include "PixelBufferPool.h"
#include "StringPairHash.h"

namespace qiv {

// Label atlases by a pair of strings: the placement list of the labels and
// the RGBA atlas images, kept LZ4-compressed (an atlas is made for
// every new tile, so compressing must cost little next to drawing the labels;
// LZ4 takes a fraction of zlib's fastest level) and decompressed only when a
// caller asks for pixels. `Placement` is the
// placement record of one label; an atlas image travels as the pixel value of
// an "iu1" record (records themselves are not copyable). No lock: the cache
// controller serialises. Entries are immutable and shared, so that packing
// (compressing) and unpacking need not hold the caller's lock: only put and
// find do.
template <typename Placement>
class MemoryCacheAtlas {
public:
    static constexpr int DEFAULT_CAPACITY = 128;
    using AtlasImage = K7D_STR_IMPIXEL<uint8_t>;

    // One atlas image: its compressed bytes (none when it could not be
    // compressed), its pixel byte count and its size.
    struct CompressedImage {
        std::vector<char> bytes;
        int pixelBytes = 0;
        uint16_t width = 0;
        uint16_t height = 0;
    };
    struct AtlasEntry {
        std::vector<Placement> infos;
        std::vector<CompressedImage> images;
    };
    using Entry = std::shared_ptr<const AtlasEntry>;
    using AtlasCache = LRUCache<StringPair, Entry, StringPairHash>;

    explicit MemoryCacheAtlas(int capacity = DEFAULT_CAPACITY) : m_cache(capacity) {}

    // An entry of copies of the placements and compressed copies of the
    // images' samples.
    static Entry pack(const std::vector<Placement>* infos, const std::vector<AtlasImage>* images) {
        auto entry = std::make_shared<AtlasEntry>();
        entry->infos = *infos;
        for (const AtlasImage& image : *images) {
            entry->images.push_back(compress(image.samples));
            entry->images.back().width = image.width;
            entry->images.back().height = image.height;
        }
        return entry;
    }
    // Stores `entry` under `key`, replacing any entry there.
    void put(const StringPair& key, Entry entry) { m_cache.put(key, std::move(entry)); }
    // Packs and stores in one.
    void put(const StringPair& key, const std::vector<Placement>* infos,
             const std::vector<AtlasImage>* images) {
        put(key, pack(infos, images));
    }
    // The entry under `key`, which becomes the most recent; null when absent.
    Entry find(const StringPair& key) {
        Entry entry;
        m_cache.get(key, entry);
        return entry;
    }
    // `infos` receives the entry's placements and `images` one 4-channel
    // image per atlas image; with `withPixels` the samples are
    // restored (-1 when that fails), without it they are left empty and only
    // the size is given. Restored pixels go into buffers taken from
    // `buffers` when given. 0 on success.
    static int unpack(const AtlasEntry& entry, std::vector<Placement>* infos, std::vector<AtlasImage>* images,
                      bool withPixels, PixelBufferPool* buffers = nullptr) {
        *infos = entry.infos;
        images->resize(entry.images.size());
        for (size_t i = 0; i < entry.images.size(); ++i) {
            if (!restore(entry.images[i], (*images)[i], withPixels, buffers)) return -1;
        }
        return 0;
    }
    // find and unpack in one; -1 when absent.
    int get(const StringPair& key, std::vector<Placement>* infos, std::vector<AtlasImage>* images,
            bool withPixels) {
        const Entry entry = find(key);
        return entry ? unpack(*entry, infos, images, withPixels) : -1;
    }

    bool exist(const StringPair& key) const { return m_cache.exist(key); }
    void erase(const StringPair& key) { m_cache.erase(key); }
    void clear() { m_cache.clear(); }
    int size() const { return m_cache.size(); }

private:
    static CompressedImage compress(const std::vector<uint8_t>& samples) {
        CompressedImage image;
        if (samples.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) return image;
        image.pixelBytes = static_cast<int>(samples.size());
        const int bound = LZ4_compressBound(image.pixelBytes);
        // One buffer per thread, reused: a fresh one of this size costs
        // more in page faults than the compression itself.
        thread_local std::vector<char> scratch;
        if (scratch.size() < static_cast<size_t>(bound)) scratch.resize(static_cast<size_t>(bound));
        const int compressedLength = LZ4_compress_default(reinterpret_cast<const char*>(samples.data()),
                                                          scratch.data(), image.pixelBytes, bound);
        if (compressedLength > 0) image.bytes.assign(scratch.data(), scratch.data() + compressedLength);
        return image;
    }

    static bool restore(const CompressedImage& stored, AtlasImage& pixels, bool withPixels,
                        PixelBufferPool* buffers) {
        const int pixelBytes = stored.pixelBytes;
        pixels.samples.clear();
        if (withPixels) {
            const auto bytes = static_cast<size_t>(pixelBytes);
            pixels.samples =
                buffers != nullptr ? buffers->take(bytes) : std::vector<uint8_t>(bytes);
            if (stored.bytes.empty() ||
                LZ4_decompress_safe(stored.bytes.data(), reinterpret_cast<char*>(pixels.samples.data()),
                                    static_cast<int>(stored.bytes.size()), pixelBytes) != pixelBytes) {
                return false;
            }
        }
        pixels.samplesPerPixel = 4;
        pixels.width = stored.width;
        pixels.height = stored.height;
        return true;
    }

    AtlasCache m_cache;
};

} // namespace qiv

#endif

#ifndef TOLKMAPS_MODEL_PIXELBUFFERPOOL_H
#define TOLKMAPS_MODEL_PIXELBUFFERPOOL_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qiv {

// Pixel buffers of label atlases handed back once uploaded, for the next
// restores to decompress into: a fresh buffer of a few megabytes costs more
// in page faults and zeroing than the decompression itself. Holds buffers
// of at most kMaxBytes of allocations. Not thread-safe: its owner guards it.
class PixelBufferPool {
public:
    // Two frames' worth of atlas pixels.
    static constexpr size_t kMaxBytes = 8u << 20;

    // A buffer of `bytes` bytes for the caller to overwrite whole: the kept
    // one with the smallest allocation that holds them, else a new one.
    std::vector<uint8_t> take(size_t bytes);
    // Keeps `buffer` for a later take while the kept allocations stay within
    // kMaxBytes; else lets it go.
    void giveBack(std::vector<uint8_t> buffer);
    // Lets every kept buffer go.
    void clear();
    // The bytes allocated for the kept buffers.
    size_t keptBytes() const { return m_keptBytes; }

private:
    std::vector<std::vector<uint8_t>> m_buffers;
    size_t m_keptBytes = 0;
};

}  // namespace qiv

#endif

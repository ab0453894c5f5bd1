/*
 * Reads the bounding box that an OpenStreetMap PBF file states in its header block, reading only
 * the file's first blob. read takes the 4-byte big-endian length, then the BlobHeader that length
 * announces, which must have type "OSMHeader" and gives the blob's size. It then reads the blob,
 * which blobData returns raw or inflates with zlib, and ofHeaderBlock picks the HeaderBBox out of
 * the resulting HeaderBlock. ProtoReader walks protocol buffer fields in a byte string, and field
 * and varintField scan a whole message for the first field with a given number and wire type. Caps
 * on each size keep a wrong or damaged file from causing huge allocations.
 */
#include "PbfBounds.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

#include "SourceError.h"

namespace tolkmaps::tiler {

namespace {

// Protocol buffer fields read within [m_at, m_end); a damaged buffer throws
// instead of reading past its end.
class ProtoReader {
public:
    explicit ProtoReader(const std::string& bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    bool atEnd() const { return m_at >= m_end; }

    // The next field's number and wire type.
    void key(uint64_t& field, int& wireType) {
        // A key packs the field number above a 3-bit wire type: key 0x1A (26) is field 3 with wire
        // type 2.
        const uint64_t value = varint();
        field = value >> 3;
        wireType = static_cast<int>(value & 7);
    }
    uint64_t varint() {
        uint64_t value = 0;
        // Seven bits per byte, lowest group first; the bytes 0xAC 0x02 give 44 + 2·128 = 300. A
        // value still marked as continuing after ten bytes is refused after the loop.
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_end) damaged();
            const auto byte = static_cast<unsigned char>(*m_at++);
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return value;
        }
        damaged();
    }
    int64_t signedVarint() {
        const uint64_t value = varint();
        // Zigzag decoding keeps small negative numbers short: 0→0, 1→-1, 2→1, 3→-2.
        return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
    }
    std::string bytes() {
        const uint64_t size = varint();
        // The declared length is checked against the bytes left before anything is copied.
        if (size > static_cast<uint64_t>(m_end - m_at)) damaged();
        std::string value(m_at, m_at + size);
        m_at += size;
        return value;
    }
    void skip(int wireType) {
        // Payload sizes by wire type: type 1 is 8 bytes and type 5 is 4 bytes. Groups (types 3 and
        // 4) and the unassigned types 6 and 7 are refused.
        const uint64_t sizes[] = {0, 8, 0, 0, 0, 4};
        if (wireType == 0) {
            varint();
        } else if (wireType == 2) {
            bytes();
        } else if (wireType == 1 || wireType == 5) {
            if (sizes[wireType] > static_cast<uint64_t>(m_end - m_at)) damaged();
            m_at += sizes[wireType];
        } else {
            damaged();
        }
    }

private:
    [[noreturn]] static void damaged() { throw SourceError("damaged OpenStreetMap PBF header"); }

    const char* m_at;
    const char* m_end;
};

// The bytes of a length-delimited field, or empty.
std::string field(const std::string& message, uint64_t wanted) {
    // Returns the first match only. A matching field of zero bytes comes back empty, the same as
    // an absent one.
    ProtoReader reader(message);
    while (!reader.atEnd()) {
        uint64_t number = 0;
        int wireType = 0;
        reader.key(number, wireType);
        if (number == wanted && wireType == 2) return reader.bytes();
        reader.skip(wireType);
    }
    return {};
}

// The varint field, or -1.
int64_t varintField(const std::string& message, uint64_t wanted) {
    ProtoReader reader(message);
    while (!reader.atEnd()) {
        uint64_t number = 0;
        int wireType = 0;
        reader.key(number, wireType);
        if (number == wanted && wireType == 0) return static_cast<int64_t>(reader.varint());
        reader.skip(wireType);
    }
    return -1;
}

std::string readExactly(std::ifstream& file, uint64_t size, const std::string& path) {
    // The buffer is allocated at full size before reading, so callers cap `size` first.
    std::string bytes(size, '\0');
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw SourceError(path + ": truncated PBF header");
    return bytes;
}

// The header blob's data: raw, or zlib-compressed to `raw_size` bytes.
std::string blobData(const std::string& blob, const std::string& path) {
    // The Blob's field 1 holds raw data, field 2 raw_size and field 3 zlib_data. A raw field of
    // zero bytes falls through to the zlib path.
    std::string raw = field(blob, 1);
    if (!raw.empty()) return raw;
    const int64_t rawSize = varintField(blob, 2);
    const std::string packed = field(blob, 3);
    // The declared inflated size is capped at 64 MiB before the buffer for it is allocated.
    const int64_t kLargestHeader = 64 << 20;
    if (packed.empty() || rawSize <= 0 || rawSize > kLargestHeader)
        throw SourceError(path + ": PBF header block in a form this reader does not take");
    std::string inflated(static_cast<size_t>(rawSize), '\0');
    uLongf size = static_cast<uLongf>(rawSize);
    // Inflating must produce exactly raw_size bytes. Any other count means the declared size and
    // the data disagree.
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != static_cast<uLongf>(rawSize))
        throw SourceError(path + ": damaged PBF header block");
    return inflated;
}

}  // namespace

std::optional<WorldBox> PbfBounds::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SourceError("cannot open " + path);
    // The file opens with the BlobHeader's length as 4 big-endian bytes: 00 00 00 0E gives 14.
    const std::string sizeBytes = readExactly(file, 4, path);
    uint64_t headerSize = 0;
    for (char byte : sizeBytes) headerSize = headerSize << 8 | static_cast<unsigned char>(byte);
    // Caps of 64 KiB for the BlobHeader and 32 MiB for the blob.
    const uint64_t kLargestBlobHeader = 64 << 10;
    const uint64_t kLargestBlob = 32 << 20;
    if (headerSize > kLargestBlobHeader)
        throw SourceError(path + ": not an OpenStreetMap PBF file");
    const std::string blobHeader = readExactly(file, headerSize, path);
    // BlobHeader field 1 is the blob's type. The first blob of an OSM PBF file is its header.
    if (field(blobHeader, 1) != "OSMHeader")
        throw SourceError(path + ": not an OpenStreetMap PBF file");
    // BlobHeader field 3 is the blob's size. When it is absent, this gives -1, which is refused.
    const int64_t blobSize = varintField(blobHeader, 3);
    if (blobSize < 0 || static_cast<uint64_t>(blobSize) > kLargestBlob)
        throw SourceError(path + ": damaged PBF header");
    return ofHeaderBlock(blobData(readExactly(file, static_cast<uint64_t>(blobSize), path), path));
}

std::optional<WorldBox> PbfBounds::ofHeaderBlock(const std::string& block) {
    // HeaderBlock field 1 is the bbox. Without it the file declares no bounds.
    const std::string box = field(block, 1);
    if (box.empty()) return std::nullopt;
    // left, right, top, bottom in nanodegrees
    int64_t sides[5] = {0, 0, 0, 0, 0};
    ProtoReader reader(box);
    while (!reader.atEnd()) {
        uint64_t number = 0;
        int wireType = 0;
        reader.key(number, wireType);
        if (number >= 1 && number <= 4 && wireType == 0) {
            sides[number] = reader.signedVarint();
        } else {
            reader.skip(wireType);
        }
    }
    const double kNano = 1e-9;
    // Reordered into west, south, east, north: a left side of -4200000000 nanodegrees becomes
    // -4.2.
    const WorldBox bounds{sides[1] * kNano, sides[4] * kNano, sides[2] * kNano, sides[3] * kNano};
    // A box that is empty or inverted counts as no box.
    if (!(bounds.west < bounds.east && bounds.south < bounds.north)) return std::nullopt;
    return bounds;
}

}  // namespace tolkmaps::tiler

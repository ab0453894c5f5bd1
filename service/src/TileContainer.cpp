/*
 * Builds and checks tile answer bodies with the record library. encode wraps already-encoded tile
 * records in one ctg container, and isTileRecord checks that stored bytes decode as a record.
 * quadKeyOf reads the key from a tile's header, and damagedTile assembles, from raw record
 * headers, a tile whose body record is cut short.
 */
#include "TileContainer.h"

#include "EncodedRecord.h"
#include "K7DataCtg.h"
#include "K7DataRecordHeader.h"
#include "K7DataTile.h"

#include <stdexcept>

namespace tolkmaps::service {

std::string TileContainer::encode(const std::vector<std::string_view>& tiles) {
    K7DataCtg container;
    for (std::string_view tile : tiles) {
        // Only the first three bytes are compared, so a tile shorter than three bytes, the empty
        // one included, also fails this test.
        if (tile.compare(0, 3, K7DataTile::GROUP_TAG) != 0) {
            throw std::invalid_argument("a tile must be a ctg record");
        }
        container.addContents(new EncodedRecord(tile.data(), tile.size()));
    }
    // The whole container, its own header included, is copied out as the answer bytes.
    uint32_t length = container.getSizeAll();
    const char* bytes = container.getBinary();
    return std::string(bytes, length);
}

bool TileContainer::isTileRecord(const std::string& tile) {
    if (tile.compare(0, 3, K7DataTile::GROUP_TAG) != 0) return false;
    try {
        // Building an EncodedRecord is the whole check. The object is dropped at once, and an
        // invalid_argument from it means the bytes are refused.
        EncodedRecord record(tile.data(), tile.size());
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

std::string TileContainer::quadKeyOf(const std::string& tile) {
    K7DataCtg record;
    if (!record.setBinaryBounded(tile.data(), tile.size())) return std::string();
    return K7DataTile::quadKey(&record);
}

namespace {
std::string record(const char* tag, const std::string& content) {
    return K7DataRecordHeader::encode(tag, static_cast<uint32_t>(content.size())) + content;
}
}  // namespace

std::string TileContainer::damagedTile(const std::string& quadKey) {
    // The header record holds only the quad key, wrapped in its own ctg record.
    const std::string header = record(K7DataTile::GROUP_TAG, record(K7DataTile::QUAD_KEY_TAG, quadKey));
    // A body that announces one byte of content and has none.
    const std::string cutShort = K7DataRecordHeader::encode(K7DataTile::GROUP_TAG, 1);
    // The outer length counts the header and cutShort exactly, so the outer record is whole and
    // only the inner body record is short.
    return record(K7DataTile::GROUP_TAG, header + cutShort);
}

}  // namespace tolkmaps::service

/*
 * Looks up a decoded tile's records by scanning each group's content list in order, so the first
 * match wins.
 */
#include "TileRecords.h"

#include "K7DataGroup.h"
#include "K7DataText.h"
#include "K7DataTile.h"

namespace qiv {

K7DataBase* TileRecords::firstTagged(K7DataGroup& group, const char* tag) {
    for (K7DataBase* record : group.getContents()) {
        if (record->getType() == tag) return record;
    }
    return nullptr;
}

K7DataGroup* TileRecords::category(K7DataGroup& group, size_t index) {
    return K7DataTile::category(group, index);
}

const std::string* TileRecords::text(K7DataGroup& group, const char* tag) {
    // Only the first record with the tag is tried: if it is not a text record, null comes back
    // even when a later text record has the same tag.
    auto* record = dynamic_cast<K7DataText*>(firstTagged(group, tag));
    return record ? &record->getContents() : nullptr;
}

}  // namespace qiv

/*
 * Navigates a decoded tile through fixed positions and tags, answering null or empty instead of
 * failing when a part is absent or has the wrong class. The header and body are found by position
 * among the tile's children, and sections by their count among the body's "ctg" children.
 */
#include "K7DataTile.h"

#include "K7DataGroup.h"
#include "K7DataText.h"

K7DataGroup* K7DataTile::header(const K7DataGroup* tile) {
    // Found by position alone; the child's tag is not checked.
    return tile ? tile->groupAt(HEADER_CHILD) : nullptr;
}

K7DataGroup* K7DataTile::body(const K7DataGroup* tile) {
    return tile ? tile->groupAt(BODY_CHILD) : nullptr;
}

K7DataGroup* K7DataTile::section(const K7DataGroup* tile, Section section) {
    K7DataGroup* sections = body(tile);
    // Non-"ctg" children of the body are skipped when counting sections.
    return sections ? category(*sections, section) : nullptr;
}

std::string K7DataTile::quadKey(const K7DataGroup* tile) {
    K7DataGroup* head = header(tile);
    if (!head) return std::string();
    for (K7DataBase* record : head->getContents()) {
        // Only the first "qak" child counts; if it is not text, the answer is empty.
        if (record->getType() != QUAD_KEY_TAG) continue;
        auto* key = dynamic_cast<K7DataText*>(record);
        return key ? key->getContents() : std::string();
    }
    return std::string();
}

K7DataGroup* K7DataTile::category(const K7DataGroup& group, size_t index) {
    for (K7DataBase* record : group.getContents()) {
        if (record->getType() != GROUP_TAG) continue;
        // Only "ctg" children count down the index; example: index 2 answers the third "ctg"
        // child.
        if (index-- == 0) return dynamic_cast<K7DataGroup*>(record);
    }
    return nullptr;
}

/*
 * Builds the bytes of the smallest tile record: an outer ctg holding one inner ctg, whose only
 * child is a qak record carrying the quad key.
 */
#include "TileBytes.h"

#include "K7DataCtg.h"
#include "K7DataQak.h"

std::string tileBytes(const std::string& quadKey) {
    K7DataCtg tile;
    auto* head = new K7DataCtg();
    auto* key = new K7DataQak();
    key->editContents() = quadKey;
    head->addContents(key);
    tile.addContents(head);
    const char* binary = tile.getBinary();
    // getSizeAll gives the full encoded length, so any NUL bytes inside the binary are kept in the
    // string.
    return std::string(binary, tile.getSizeAll());
}

#ifndef TOLKMAPS_DRAW_TILERECORDS_H
#define TOLKMAPS_DRAW_TILERECORDS_H

#include <cstddef>
#include <string>

class K7DataBase;
class K7DataGroup;

namespace qiv {

// Read-only access to the records of a decoded tile. A tile from the memory
// cache may be read by label workers at the same time as by the render
// thread, so lookups walk a group's content list and never its tag index
// (which remembers the tags it is asked for). The tile layout itself is
// K7DataTile's.
class TileRecords {
public:
    // The first child with `tag`, or null.
    static K7DataBase* firstTagged(K7DataGroup& group, const char* tag);
    // The index-th "ctg" child, or null.
    static K7DataGroup* category(K7DataGroup& group, size_t index);
    // The text of the first text record with `tag`, or null.
    static const std::string* text(K7DataGroup& group, const char* tag);
};

}  // namespace qiv

#endif

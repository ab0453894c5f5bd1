#ifndef TOLKMAPS_TILER_RECORDMAKER_H
#define TOLKMAPS_TILER_RECORDMAKER_H

#include <cstdint>
#include <string>
#include <vector>

class K7DataBase;
class K7DataLn4;

namespace tolkmaps::tiler {

// Small makers of the records the tiler writes. The records are new, and
// owned by the group they are added to.
class RecordMaker {
public:
    // A text record of a named class (such as K7DataDcn).
    template <typename Record>
    static Record* text(const std::string& value) {
        auto* record = new Record();
        record->editContents() = value;
        return record;
    }

    // A number record; `tag` names the tag of a generic number class, null
    // keeps the class's own tag.
    template <typename Record, typename Value>
    static Record* number(const char* tag, Value value) {
        auto* record = new Record();
        if (tag) record->setType(tag);
        record->editContents() = value;
        return record;
    }

    // An "ln4" of the coordinates (x, y, x, y, ...).
    static K7DataLn4* polyline(const std::vector<uint32_t>& coordinates);
    // The record's bytes, header included.
    static std::string encoded(K7DataBase& record);
};

}  // namespace tolkmaps::tiler

#endif

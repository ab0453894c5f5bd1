/*
 * Builds polyline records from coordinate lists and returns a record's full encoding as a byte
 * string.
 */
#include "RecordMaker.h"

#include "K7DataLn4.h"

namespace tolkmaps::tiler {

K7DataLn4* RecordMaker::polyline(const std::vector<uint32_t>& coordinates) {
    auto* record = new K7DataLn4();
    // Takes the values in pairs; a trailing odd value is dropped.
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2) record->editContents().addCoord(coordinates[i], coordinates[i + 1]);
    return record;
}

std::string RecordMaker::encoded(K7DataBase& record) {
    const uint32_t length = record.getSizeAll();
    return std::string(record.getBinary(), length);
}

}  // namespace tolkmaps::tiler

/*
 * Keeps the saved regions in a text file: a header line, then one line of 14 tab-separated fields
 * per region. formatLine writes the fields in a fixed order and parseLine reads them back by
 * index, so the two must stay in step. Text fields are percent-escaped so that they cannot split a
 * line. load skips bad lines; save rewrites everything through a temporary file.
 */
#include "OfflineRegionIndex.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "FileManager.h"
#include "Log.h"

namespace qiv {

namespace {

// Any other first line yields no regions at all, so files with another header are not read.
const char* const kHeader = "tolkmaps-offline-regions 1";
const int kFieldCount = 14;

// readState tries each of these by its written name, so a state missing here could be saved but
// never read back.
const OfflineRegionState kStates[] = {OfflineRegionState::Downloading, OfflineRegionState::Paused,
                                      OfflineRegionState::Done, OfflineRegionState::Canceled,
                                      OfflineRegionState::Outdated};

// Text with '%', tab, CR and LF as %XX, so that it fits in one field.
std::string escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            // Two uppercase hex digits: a tab becomes %09, LF %0A and '%' itself %25, so a literal
            // percent is never taken for an escape.
            std::snprintf(code, sizeof(code), "%%%02X", static_cast<unsigned char>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool unescape(const std::string& text, std::string* plain) {
    plain->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *plain += text[i];
            continue;
        }
        // Both hex digits must exist: in "ab%4" (size 4, '%' at 2), 2 + 2 is not below 4, so it
        // fails.
        if (i + 2 >= text.size()) return false;
        char* end = nullptr;
        const std::string hex = text.substr(i + 1, 2);
        const long code = std::strtol(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 2) return false;
        *plain += static_cast<char>(code);
        i += 2;
    }
    return true;
}

std::string number(double value) {
    char text[40];
    // 17 significant digits let strtod rebuild the same double, so coordinates survive a save and
    // load unchanged.
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

bool readDouble(const std::string& field, double* value) {
    char* end = nullptr;
    *value = std::strtod(field.c_str(), &end);
    return !field.empty() && end == field.c_str() + field.size();
}

bool readUnsigned(const std::string& field, uint64_t* value) {
    char* end = nullptr;
    *value = std::strtoull(field.c_str(), &end, 10);
    // strtoull would wrap a leading minus into a huge value, so the minus is refused outright; the
    // end check refuses empty fields and fields with trailing text.
    return !field.empty() && field[0] != '-' && end == field.c_str() + field.size();
}

bool readInt(const std::string& field, int* value) {
    double read = 0;
    // The field is read as a double and must be whole: "7" gives 7, "7.5" is refused.
    if (!readDouble(field, &read) || read != static_cast<int>(read)) return false;
    *value = static_cast<int>(read);
    return true;
}

bool readState(const std::string& field, OfflineRegionState* state) {
    for (OfflineRegionState candidate : kStates)
        if (field == offlineRegionStateName(candidate)) {
            *state = candidate;
            return true;
        }
    return false;
}

}  // namespace

OfflineRegionIndex::OfflineRegionIndex(std::string file) : m_file(std::move(file)) {}

std::string OfflineRegionIndex::formatLine(const OfflineRegion& region) {
    const OfflineRegionDefinition& area = region.definition;
    const std::string fields[kFieldCount] = {std::to_string(region.id),
                                             offlineRegionStateName(region.state),
                                             std::to_string(area.minLevel),
                                             std::to_string(area.maxLevel),
                                             number(area.southWest.latitude),
                                             number(area.southWest.longitude),
                                             number(area.northEast.latitude),
                                             number(area.northEast.longitude),
                                             std::to_string(region.tilesDone),
                                             std::to_string(region.tilesTotal),
                                             std::to_string(region.bytes),
                                             escape(region.dataVersion),
                                             escape(area.name),
                                             escape(area.designName)};
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line;
}

bool OfflineRegionIndex::parseLine(const std::string& line, OfflineRegion* region) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    // getline yields no field after a final tab, so an empty last field (no design name) would
    // leave 13 fields; this adds it back to make 14.
    if (!line.empty() && line.back() == '\t') fields.push_back(std::string());
    if (fields.size() != kFieldCount) return false;
    OfflineRegionDefinition& area = region->definition;
    uint64_t id = 0;
    if (!readUnsigned(fields[0], &id)) return false;
    region->id = static_cast<int64_t>(id);
    // Fields are filled in order and reading stops at the first bad one, so on false the region
    // holds partial values, which load discards. The last check refuses progress beyond the total.
    return readState(fields[1], &region->state) && readInt(fields[2], &area.minLevel) &&
           readInt(fields[3], &area.maxLevel) && readDouble(fields[4], &area.southWest.latitude) &&
           readDouble(fields[5], &area.southWest.longitude) &&
           readDouble(fields[6], &area.northEast.latitude) &&
           readDouble(fields[7], &area.northEast.longitude) &&
           readUnsigned(fields[8], &region->tilesDone) &&
           readUnsigned(fields[9], &region->tilesTotal) &&
           readUnsigned(fields[10], &region->bytes) && unescape(fields[11], &region->dataVersion) &&
           unescape(fields[12], &area.name) && unescape(fields[13], &area.designName) &&
           region->tilesDone <= region->tilesTotal;
}

std::vector<OfflineRegion> OfflineRegionIndex::load() const {
    std::vector<OfflineRegion> regions;
    char* buffer = nullptr;
    const int length = FileManager::read(m_file, &buffer);
    // A length of zero or less gives an empty list without a warning.
    if (length <= 0) return regions;
    std::istringstream lines(std::string(buffer, static_cast<size_t>(length)));
    // The buffer from FileManager::read is freed with delete[] once it has been copied into the
    // stream.
    delete[] buffer;
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        K7D_LOG_WARNING("offline region index has no known header:", m_file);
        return regions;
    }
    while (std::getline(lines, line)) {
        OfflineRegion region;
        if (parseLine(line, &region))
            regions.push_back(region);
        else
            K7D_LOG_WARNING("skipping unreadable offline region line in", m_file);
    }
    return regions;
}

bool OfflineRegionIndex::save(const std::vector<OfflineRegion>& regions) const {
    std::string text = std::string(kHeader) + "\n";
    for (const OfflineRegion& region : regions) text += formatLine(region) + "\n";
    const size_t slash = m_file.rfind('/');
    // The parent folder is made first; slash > 0 skips a path whose only slash is the leading one.
    if (slash != std::string::npos && slash > 0) FileManager::makedirs(m_file.substr(0, slash));
    const std::string written = m_file + ".new";
    // The text goes to the ".new" file, which is then renamed over the index, so a failed write
    // leaves the old index in place.
    if (FileManager::write(written, text.data(), static_cast<int>(text.size())) != 0 ||
        std::rename(written.c_str(), m_file.c_str()) != 0) {
        K7D_LOG_WARNING("cannot write the offline region index", m_file);
        return false;
    }
    return true;
}

}  // namespace qiv

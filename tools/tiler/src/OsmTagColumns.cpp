/*
 * Lets GDAL's OSM driver expose, as columns, tags that attribute filters name but the layers lack.
 * columnsIn scans a WHERE clause for identifiers, and the constructor checks each against its
 * layer's fields. When some are missing, it writes a copy of the driver's osmconf.ini with those
 * keys appended to the attributes lines of their layers' sections, then records a CONFIG_FILE open
 * option that points at the copy. The destructor deletes the copy, so the option works only while
 * the object lives.
 */
#include "OsmTagColumns.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <cpl_conv.h>

#include "SourceLayer.h"

namespace tolkmaps::tiler {

namespace {

std::string upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isKeyword(const std::string& word) {
    // Matched after upper-casing, so "and" and "And" count as keywords as well.
    static const std::set<std::string> keywords = {"AND",  "OR",    "NOT",    "IN",   "IS",    "NULL", "LIKE",
                                                   "ILIKE", "BETWEEN", "ESCAPE", "TRUE", "FALSE", "CAST", "AS"};
    return keywords.count(upper(word)) > 0;
}

bool isSpecialField(const std::string& name) {
    // OGR's special fields exist without a tag, so they never need a column.
    static const std::set<std::string> special = {"FID", "OGR_GEOMETRY", "OGR_STYLE", "OGR_GEOM_WKT", "OGR_GEOM_AREA"};
    return special.count(upper(name)) > 0;
}

bool startsWord(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool inWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of a quoted text that starts at `start`; a doubled quote stands for one.
size_t quotedEnd(const std::string& text, size_t start, std::string& inside) {
    // Serves both quote kinds: 'it''s' yields it's, and the index after the closing quote is
    // returned; an unclosed quote runs to the end of the text.
    const char quote = text[start];
    size_t i = start + 1;
    for (; i < text.size(); ++i) {
        if (text[i] != quote) {
            inside += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == quote) {
            inside += text[++i];
        } else {
            return i + 1;
        }
    }
    return i;
}

// The driver's configuration: the one the environment names, else GDAL's.
std::string driverConfiguration() {
    // The option can also come from the environment; an empty value counts as unset.
    const char* configured = CPLGetConfigOption("OSM_CONFIG_FILE", nullptr);
    if (configured && *configured) return configured;
    const char* found = CPLFindFile("gdal", "osmconf.ini");
    if (!found) throw std::runtime_error("GDAL's osmconf.ini not found: cannot make tags into columns");
    return found;
}

}  // namespace

std::vector<std::string> OsmTagColumns::columnsIn(const std::string& where) {
    std::vector<std::string> names;
    size_t i = 0;
    while (i < where.size()) {
        const char c = where[i];
        std::string inside;
        if (c == '\'') {
            // Single-quoted text is a literal value, so it is skipped and never taken as a column.
            i = quotedEnd(where, i, inside);
        } else if (c == '"') {
            i = quotedEnd(where, i, inside);
            // A double-quoted name is kept exactly as written, with its case and colons, such as
            // "building:levels".
            if (!isSpecialField(inside)) names.push_back(inside);
        } else if (startsWord(c)) {
            size_t end = i;
            while (end < where.size() && inWord(where[end])) ++end;
            const std::string word = where.substr(i, end - i);
            size_t next = end;
            while (next < where.size() && std::isspace(static_cast<unsigned char>(where[next]))) ++next;
            const bool function = next < where.size() && where[next] == '(';
            // A word directly followed by "(" is a function: lower(name) yields only name.
            if (!function && !isKeyword(word) && !isSpecialField(word)) names.push_back(word);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < where.size() && (inWord(where[i]) || where[i] == '.')) ++i;
        } else {
            ++i;
        }
    }
    return names;
}

OsmTagColumns::OsmTagColumns(const std::string& path, const std::vector<LayerFilter>& uses) {
    GDALDatasetUniquePtr dataset = SourceLayer::openDataset(path, {});
    // Other drivers need no extra columns, so the open options stay empty.
    if (std::strcmp(dataset->GetDriverName(), "OSM") != 0) return;
    std::map<std::string, std::set<std::string>> added;  // layer -> keys
    for (const auto& use : uses) {
        OGRLayer* layer = SourceLayer::layerOf(*dataset, path, use.layerName);
        for (const auto& name : columnsIn(use.where)) {
            // Grouped under the layer's own name, which is the section name in osmconf.ini, and a
            // set merges keys that several filters name.
            if (layer->GetLayerDefn()->GetFieldIndex(name.c_str()) < 0) added[layer->GetName()].insert(name);
        }
    }
    // When nothing is missing, no copy is written and no option is added.
    if (added.empty()) return;
    std::ifstream in(driverConfiguration());
    std::error_code error;
    std::string temporary = std::filesystem::temp_directory_path(error).string() + "/tolkmaps-osmconf-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) throw std::runtime_error("cannot write a copy of osmconf.ini: " + std::string(std::strerror(errno)));
    // mkstemp only reserves a unique name; the descriptor is closed because the ofstream below
    // reopens the file by name.
    close(descriptor);
    m_configPath = temporary;
    std::ofstream out(m_configPath);
    // Keys keep their names (the driver would turn "building:levels" into
    // "building_levels"), so that a filter names a tag as it is spelt.
    out << "attribute_name_laundering=no\n";
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // The original laundering line is dropped because the setting has already been written at
        // the top and would otherwise be given twice.
        if (line.compare(0, 26, "attribute_name_laundering=") == 0) continue;
        // A header such as "[points]" sets the section to points; lines before the first header
        // belong to an empty section name.
        if (!line.empty() && line[0] == '[') section = line.substr(1, line.find(']') - 1);
        auto keys = added.find(section);
        if (keys != added.end() && line.compare(0, 11, "attributes=") == 0) {
            // attributes=name,highway with the key building:levels becomes
            // attributes=name,highway,building:levels.
            for (const auto& key : keys->second) line += "," + key;
        }
        out << line << "\n";
    }
    out.close();
    // Reading must have reached the end of the file and writing must have succeeded, or the copy
    // may be incomplete.
    if (!in.eof() || !out) throw std::runtime_error("cannot write a copy of osmconf.ini to " + m_configPath);
    m_openOptions.push_back("CONFIG_FILE=" + m_configPath);
}

OsmTagColumns::~OsmTagColumns() {
    // Nothing to remove when no copy was written.
    if (!m_configPath.empty()) std::remove(m_configPath.c_str());
}

}  // namespace tolkmaps::tiler

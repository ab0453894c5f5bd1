/*
 * Moves tiles out of memory into runs in a private temporary folder; each run is a file of tiles
 * in key order, since it is written from an ordered map. Once 32 runs exist, the next spill first
 * merges them into one. The merge repeatedly takes the smallest next key across the runs and reads
 * every run's content for that key into one TileContent. The destructor closes the runs and
 * removes the folder with everything in it.
 */
#include "TileSpill.h"

#include "RecipeLayer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tolkmaps::tiler {

namespace {

// Runs at most before they are merged into one.
constexpr size_t kMaxRuns = 32;

// The run format is private to one process: numbers in the machine's byte
// order, texts and lists led by their length.
template <typename Number>
void put(std::ostream& out, Number value) {
    // Writes the value's raw bytes, so a run reads back correctly only with the same byte order
    // and type sizes.
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::ostream& out, const std::string& text) {
    put<uint32_t>(out, static_cast<uint32_t>(text.size()));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

template <typename Number>
Number get(std::istream& in) {
    Number value{};
    in.read(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

std::string getText(std::istream& in) {
    // The length is read first and sizes the string, whose bytes are then filled in place.
    std::string text(get<uint32_t>(in), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void putGroups(std::ostream& out, const std::map<TileContent::GroupKey, TileContent::Group>& groups) {
    put<uint32_t>(out, static_cast<uint32_t>(groups.size()));
    for (const auto& entry : groups) {
        // Only the layer part of the key is written; on reading, addRecords rebuilds the key from
        // layer, category and area.
        put<int32_t>(out, std::get<0>(entry.first));
        putText(out, entry.second.category);
        put<uint8_t>(out, entry.second.area ? 1 : 0);
        put<uint32_t>(out, static_cast<uint32_t>(entry.second.records.size()));
        for (const auto& record : entry.second.records) {
            put<uint32_t>(out, static_cast<uint32_t>(record.size()));
            out.write(reinterpret_cast<const char*>(record.data()),
                      static_cast<std::streamsize>(record.size() * sizeof(uint32_t)));
        }
    }
}

void getGroups(std::istream& in, int section, TileContent& content) {
    const uint32_t groups = get<uint32_t>(in);
    // Testing the stream ends the loop after a failed read, so a count taken from a cut file is
    // not followed further.
    for (uint32_t g = 0; g < groups && in; ++g) {
        const int layer = get<int32_t>(in);
        const std::string category = getText(in);
        const bool area = get<uint8_t>(in) != 0;
        std::vector<std::vector<uint32_t>> records(get<uint32_t>(in));
        for (auto& record : records) {
            record.resize(get<uint32_t>(in));
            in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size() * sizeof(uint32_t)));
        }
        content.addRecords(section, layer, category, area, std::move(records));
    }
}

void putLabel(std::ostream& out, const LabelPoint& label) {
    put<uint64_t>(out, label.objectId);
    put<double>(out, label.rank);
    put<uint32_t>(out, label.x);
    put<uint32_t>(out, label.y);
    put<uint32_t>(out, static_cast<uint32_t>(label.texts.size()));
    for (const auto& text : label.texts) putText(out, text);
    putText(out, label.fallbackText);
    // The angle slot is written even when no angle is set, keeping every label the same shape; the
    // flag before it says whether it counts.
    put<uint8_t>(out, label.angle ? 1 : 0);
    put<float>(out, label.angle.value_or(0));
    put<uint8_t>(out, label.textPosition);
    put<uint8_t>(out, label.vertical ? 1 : 0);
}

LabelPoint getLabel(std::istream& in) {
    LabelPoint label;
    label.objectId = get<uint64_t>(in);
    label.rank = get<double>(in);
    label.x = get<uint32_t>(in);
    label.y = get<uint32_t>(in);
    label.texts.resize(get<uint32_t>(in));
    for (auto& text : label.texts) text = getText(in);
    label.fallbackText = getText(in);
    const bool angled = get<uint8_t>(in) != 0;
    const float angle = get<float>(in);
    // Only a set flag restores the angle, so a stored 0 stays absent when the label had none.
    if (angled) label.angle = angle;
    label.textPosition = get<uint8_t>(in);
    label.vertical = get<uint8_t>(in) != 0;
    return label;
}

void putTile(std::ostream& out, const std::string& quadKey, const TileContent& content) {
    // A tile is written as key, background groups, ground groups, then label groups. getTile reads
    // the same order after readKey has taken the key.
    putText(out, quadKey);
    putGroups(out, content.groups(RecipeLayer::BACKGROUND));
    putGroups(out, content.groups(RecipeLayer::GROUND));
    put<uint32_t>(out, static_cast<uint32_t>(content.labels().size()));
    for (const auto& group : content.labels()) {
        put<int32_t>(out, group.first.first);
        putText(out, group.first.second);
        put<uint32_t>(out, static_cast<uint32_t>(group.second.size()));
        for (const auto& label : group.second) putLabel(out, label);
    }
}

void getTile(std::istream& in, TileContent& content) {
    getGroups(in, RecipeLayer::BACKGROUND, content);
    getGroups(in, RecipeLayer::GROUND, content);
    const uint32_t groups = get<uint32_t>(in);
    for (uint32_t g = 0; g < groups && in; ++g) {
        const int layer = get<int32_t>(in);
        const std::string category = getText(in);
        const uint32_t labels = get<uint32_t>(in);
        for (uint32_t l = 0; l < labels && in; ++l) content.addLabel(layer, category, getLabel(in));
    }
}

}  // namespace

TileSpill::TileSpill(std::string parent) : m_parent(std::move(parent)) {}

TileSpill::~TileSpill() {
    m_runs.clear();
    if (m_folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void TileSpill::openFolder() {
    if (!m_folder.empty()) return;
    std::error_code error;
    // With no parent given, the system temporary folder is used; mkdtemp replaces the six X with a
    // unique name.
    const std::string parent = m_parent.empty() ? std::filesystem::temp_directory_path(error).string() : m_parent;
    std::string pattern = parent + "/tolkmaps-tiler-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a spill folder in " + parent + ": " + std::strerror(errno));
    m_folder = pattern;
}

std::string TileSpill::nextRunPath() {
    openFolder();
    // The counter never resets, so a merged run gets a fresh name beside the runs it replaces.
    return m_folder + "/run-" + std::to_string(m_files++);
}

void TileSpill::spill(std::map<std::string, TileContent>& tiles) {
    // Merging first leaves one run for the new one to join, so there are never more than kMaxRuns
    // runs.
    if (m_runs.size() >= kMaxRuns) mergeRuns();
    Run run;
    run.path = nextRunPath();
    std::ofstream out(run.path, std::ios::binary);
    for (auto& tile : tiles) {
        // Empty tiles are skipped and written tiles are reset, so the caller's map keeps its keys
        // but loses their content.
        if (tile.second.empty()) continue;
        putTile(out, tile.first, tile.second);
        tile.second = TileContent();
    }
    out.flush();
    if (!out) throw std::runtime_error("cannot write tiles to " + run.path + ": " + std::strerror(errno));
    // tellp gives the run's size in bytes, added to the total spilled.
    m_bytes += static_cast<int64_t>(out.tellp());
    ++m_spills;
    m_runs.push_back(std::move(run));
}

void TileSpill::mergeRuns() {
    Run merged;
    merged.path = nextRunPath();
    std::ofstream out(merged.path, std::ios::binary);
    for (;;) {
        const std::string* first = nullptr;
        for (auto& run : m_runs) {
            // Each run is opened, and its first key read, only on first use.
            if (!run.in) {
                run.in = std::make_unique<std::ifstream>(run.path, std::ios::binary);
                readKey(run);
            }
            // Picks the smallest pending key over all runs. For runs at "01" and "0" it picks "0",
            // since a prefix sorts first.
            if (!run.ended && (!first || run.nextKey < *first)) first = &run.nextKey;
        }
        if (!first) break;
        const std::string quadKey = *first;
        TileContent content;
        // Takes that key from every run that holds it, merging their groups and labels into one
        // tile.
        takeInto(quadKey, content);
        putTile(out, quadKey, content);
    }
    out.flush();
    if (!out) throw std::runtime_error("cannot write tiles to " + merged.path + ": " + std::strerror(errno));
    // The old runs are removed only once the merged run has been written without error.
    for (const auto& run : m_runs) std::remove(run.path.c_str());
    m_runs.clear();
    m_runs.push_back(std::move(merged));
}

void TileSpill::readKey(Run& run) {
    run.nextKey = getText(*run.in);
    // A failed key read marks the run as ended.
    run.ended = !*run.in;
}

void TileSpill::takeInto(const std::string& quadKey, TileContent& content) {
    for (auto& run : m_runs) {
        if (!run.in) {
            run.in = std::make_unique<std::ifstream>(run.path, std::ios::binary);
            readKey(run);
        }
        // Runs are sorted and quadKey is the smallest pending key, so a run whose next key differs
        // holds nothing for it.
        if (run.ended || run.nextKey != quadKey) continue;
        getTile(*run.in, content);
        // A key followed by an incomplete tile raises an error.
        if (!*run.in) throw std::runtime_error("spilled tiles cut short in " + run.path);
        readKey(run);
    }
}

}  // namespace tolkmaps::tiler

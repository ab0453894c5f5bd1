/*
 * Rasterizes map label texts into images and packs them into texture atlases that go into the
 * in-memory atlas cache. `create` handles one record group with a given language list, while
 * `createIndoor` reads per-floor groups, each with its own language codes, and keys the atlas by
 * floor. Both go through `text2image`, `labelToImages` and `createText`, which finds the text
 * design for a label's category, builds a style and draws the text. `createAtlas` then packs the
 * images, stores the atlas, drops its key from the in-flight list and frees everything it made.
 * Three global mutexes guard the in-flight list, insertion into the atlas cache and text drawing.
 */
#include "TextAtlasCreator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "AtlasImageCtrl.h"
#include "BaseDesign.h"
#include "CacheController.h"
#include "DesignController.h"
#include "DesignRecord.h"
#include "K7DataAdp.h"
#include "K7DataCtg.h"
#include "K7DataDfg.h"
#include "K7DataDtp.h"
#include "K7DataIu1.h"
#include "K7DataNumber.h"
#include "K7DataText.h"
#include "K7DataVtc.h"
#include "Log.h"
#include "TextDecorate.h"
#include "TextDesign.h"

namespace qiv {

// Guards `g_threadListAtlas`, the list of atlases being made; `releaseInFlight` removes entries
// from it under this lock.
Mutex g_mutexAtlasList;
std::vector<AtlasInFlight> g_threadListAtlas;
// Held across the exist check and the put in `storeAtlas`, so two workers cannot both insert the
// same key.
Mutex g_mutexAtlasCache;
// Serializes all text drawing through `TextDecorate` in `createTexture`.
Mutex g_mutexCreateText;

namespace {

// The display-flag position of a design (1 to 5) names the flag that must be
// set for the label to show; 0 or none shows it always, above 5 never.
bool isDisplayed(const TextDesign& design, const K7D_STR_DFG& flags) {
    const std::optional<uint8_t>& position = design.getDisplayFlagPosition();
    // Example: position 3 shows the label only when `flags.flag[2]` is set.
    if (!position || *position == 0) return true;
    if (*position > K7D_STR_DFG::COUNT) return false;
    return flags.flag[*position - 1];
}

std::vector<std::string> textsOf(K7DataGroup& texts) {
    std::vector<std::string> result;
    for (K7DataBase* child : texts.getContents()) {
        // Only text children count; children of other kinds are skipped, and the order is kept.
        if (auto* text = dynamic_cast<K7DataText*>(child)) result.push_back(text->getContents());
    }
    return result;
}

}  // namespace

TextAtlasCreator::TextAtlasCreator(const std::string& name, const std::string& design,
                                   const std::string& key, std::shared_ptr<K7DataGroup> records,
                                   const std::map<std::string, std::string>& fontPath)
    : m_records(std::move(records)), m_design(design), m_key(key), m_fontPath(fontPath), m_name(name) {}

void TextAtlasCreator::create(const std::vector<std::string>& languages) {
    LabelImages images;
    bool success = true;
    // Without records an empty atlas is still made and stored, and the in-flight entry is still
    // released.
    if (m_records) success = text2image(m_records->getContents(), languages, images);
    createAtlas(images, {m_design, m_key}, success, false);
}

void TextAtlasCreator::createIndoor(int floor) {
    LabelImages images;
    bool success = true;
    if (m_records) {
        for (K7DataBase* child : m_records->getContents()) {
            auto* group = dynamic_cast<K7DataGroup*>(child);
            // Child 2 of a floor group holds its labels and child 0 its header with the language
            // codes; groups without labels are skipped.
            K7DataGroup* labels = group ? DesignRecord::child(*group, 2) : nullptr;
            if (!labels) continue;
            const std::vector<std::string> languages = languageCodes(DesignRecord::child(*group, 0));
            // Failure is combined after the call, so every floor group is rasterized even after
            // one fails.
            success = text2image(labels->getContents(), languages, images) && success;
        }
    }
    createAtlas(images, {m_design, m_key + "_" + std::to_string(floor)}, success, true);
}

std::vector<std::string> TextAtlasCreator::languageCodes(K7DataGroup* header) {
    K7DataGroup* codes = header ? DesignRecord::firstCategory(*header) : nullptr;
    return codes ? textsOf(*codes) : std::vector<std::string>();
}

bool TextAtlasCreator::text2image(const std::vector<K7DataBase*>& records,
                                  const std::vector<std::string>& languages, LabelImages& images) {
    bool success = true;
    for (K7DataBase* record : records) {
        auto* group = dynamic_cast<K7DataGroup*>(record);
        // Only groups of type `mag` with at least two children are read; their first category
        // holds the labels and `dcn` holds the design category.
        if (!group || group->getType() != "mag" || group->getContents().size() < 2) continue;
        K7DataGroup* labels = DesignRecord::firstCategory(*group);
        const auto category = DesignRecord::value<K7DataText>(*group, "dcn");
        if (!labels || !category) continue;
        for (K7DataBase* child : labels->getContents()) {
            if (auto* label = dynamic_cast<K7DataGroup*>(child)) {
                labelToImages(*label, *category, languages, images, success);
            }
        }
    }
    return success;
}

void TextAtlasCreator::labelToImages(K7DataGroup& label, const std::string& category,
                                     const std::vector<std::string>& languages, LabelImages& images,
                                     bool& success) {
    const auto oid = DesignRecord::value<K7DataNumber<uint64_t>>(label, "oid");
    const auto flags = DesignRecord::value<K7DataSimple<K7D_STR_DFG>>(label, "dfg");
    const auto vertical = DesignRecord::value<K7DataNumber<uint8_t>>(label, "vtc");
    const auto position = DesignRecord::value<K7DataNumber<uint8_t>>(label, "adp");
    K7DataGroup* textGroup = DesignRecord::firstCategory(label);
    if (!oid || !flags || !vertical || !position || !textGroup) return;

    std::vector<std::string> texts = textsOf(*textGroup);
    std::vector<std::string> textLanguages = languages;
    // With no per-language texts, the `sat` value is drawn once in the default language.
    if (texts.empty()) {
        const auto sat = DesignRecord::value<K7DataText>(label, "sat");
        if (!sat) return;
        texts = {*sat};
        textLanguages = {TextDecorateDesign::DEFAULT_LANGUAGE};
    }
    // Texts and languages pair by index, and extras on either side are dropped; for example, 3
    // texts with 2 languages give 2 images.
    const size_t count = std::min(texts.size(), textLanguages.size());
    for (size_t j = 0; j < count; ++j) {
        if (createText(*oid, texts[j], category, *flags, *vertical, *position, textLanguages[j], images) < 0) {
            success = false;
        }
    }
}

int TextAtlasCreator::createText(uint64_t oid, const std::string& text, const std::string& category,
                                 const K7D_STR_DFG& displayFlags, uint8_t vertical, uint8_t position,
                                 const std::string& language, LabelImages& images) {
    // Returns 0 for a label skipped on purpose (an empty text, no design, hidden by its flags, or
    // no decoration or font for the language), 1 when the text is drawn and -1 when drawing fails.
    if (text.empty()) return 0;
    const TextDesign* design = findTextDesign(category);
    if (!design || !isDisplayed(*design, displayFlags)) return 0;
    if (!design->findDecoration(language) || m_fontPath.count(language) == 0) return 0;

    std::unique_ptr<K7DataCtg> style(makeStyle(*design, language, vertical, position));
    auto image = std::make_unique<K7DataIu1>();
    if (createTexture(text, language, style.get(), *image)) {
        images[oid].push_back(image.release());
        return 1;
    }
    K7D_LOG_WARNING("Label text could not be rasterized. oid:", oid, "text:", text);
    // A null entry stands for the failed text in the oid's image list.
    images[oid].push_back(nullptr);
    return -1;
}

const TextDesign* TextAtlasCreator::findTextDesign(const std::string& category) const {
    // The design lookup receives the key's length as its level, capped at 255.
    const auto level = static_cast<uint8_t>(std::min<size_t>(m_key.size(), std::numeric_limits<uint8_t>::max()));
    for (BaseDesign* design : DesignController::getDesign(m_design, level, category)) {
        if (design->getType() == BaseDesign::TEXT) return static_cast<const TextDesign*>(design);
    }
    return nullptr;
}

K7DataCtg* TextAtlasCreator::makeStyle(const TextDesign& design, const std::string& language,
                                       uint8_t vertical, uint8_t position) const {
    // The caller owns the returned style; `createText` holds it in a `unique_ptr`.
    K7DataCtg* style = design.findDecoration(language)->rconvert();
    // The label's own vertical and position values are added only where the decoration sets none,
    // so the design's values take precedence.
    if (style->getContents("vtc").empty()) {
        auto* record = new K7DataVtc();
        record->editContents() = vertical;
        style->addContents(record);
    }
    if (style->getContents("adp").empty()) {
        auto* record = new K7DataAdp();
        record->editContents() = position;
        style->addContents(record);
    }
    return style;
}

bool TextAtlasCreator::createTexture(const std::string& text, const std::string& language,
                                     K7DataCtg* decoration, K7DataIu1& image) {
    const auto font = m_fontPath.find(language);
    if (!decoration || font == m_fontPath.end()) return false;
    // The language's font file goes into the style's `dtp` entry, replacing one the design set.
    if (auto* path = DesignRecord::first<K7DataText>(*decoration, "dtp")) {
        path->editContents() = font->second;
    } else {
        auto* record = new K7DataDtp();
        record->editContents() = font->second;
        decoration->addContents(record);
    }

    MutexLock lock(g_mutexCreateText);
    TextDecorate decorate;
    decorate.setInfo(decoration);
    decorate.setText(text);
    const int width = decorate.getWidth();
    const int height = decorate.getHeight();
    constexpr int largest = std::numeric_limits<uint16_t>::max();
    // Both sides must fit `uint16_t`, the type of the image's width and height; a text 70000
    // pixels wide fails here.
    if (width <= 0 || height <= 0 || width > largest || height > largest) return false;
    K7D_STR_IMPIXEL<uint8_t>& pixels = image.editContents();
    pixels.samplesPerPixel = 4;
    pixels.width = static_cast<uint16_t>(width);
    pixels.height = static_cast<uint16_t>(height);
    pixels.samples = decorate.getData();
    // Succeeds only when the drawn data holds at least as many samples as four per pixel of the
    // image require.
    return pixels.samples.size() >= pixels.expectedSamples();
}

void TextAtlasCreator::createAtlas(LabelImages& images, const StringPair& key, bool success, bool indoor) {
    std::vector<_TextAtlasInfo> infos;
    std::vector<K7DataIu1*> atlases;
    AtlasImageCtrl packer;
    // Atlases end under their last row: a tile's labels seldom fill a square.
    packer.makeAtlas(images, infos, atlases, false);
    // A text that failed fails again on every try: the atlas is stored with
    // the texts that did rasterize, so the tile's other labels still show
    // and the tile is not left in flight for good.
    if (!success) K7D_LOG_WARNING("Atlas stored without the label texts that failed. key:", key.second);
    // The atlas is stored even after failures; only then does its key leave the in-flight list and
    // are the atlases and images freed.
    storeAtlas(key, indoor, infos, atlases);
    releaseInFlight(key.second);
    for (K7DataIu1* atlas : atlases) delete atlas;
    destroyImages(images);
}

void TextAtlasCreator::storeAtlas(const StringPair& key, bool indoor, std::vector<_TextAtlasInfo>& infos,
                                  std::vector<K7DataIu1*>& atlases) const {
    std::vector<K7D_STR_IMPIXEL<uint8_t>> pixels;
    pixels.reserve(atlases.size());
    // Pixel data is moved out of the atlases, which `createAtlas` deletes after this call returns.
    for (K7DataIu1* atlas : atlases) pixels.push_back(std::move(atlas->editContents()));
    // Compressed before the lock: frames and the other workers go on meanwhile.
    CacheController::AtlasCache::Entry entry = CacheController::AtlasCache::pack(&infos, &pixels);

    MutexLock lock(g_mutexAtlasCache);
    if (indoor) {
        // An atlas already in the cache is kept, and this one is dropped.
        if (!CacheController::existAtlasIndoor(key)) CacheController::putMemoryAtlasIndoor(key, std::move(entry));
    } else if (!CacheController::existAtlas(m_name, m_design, key)) {
        CacheController::putMemoryAtlas(m_name, m_design, key, std::move(entry));
    }
}

void TextAtlasCreator::releaseInFlight(const std::string& atlasKey) const {
    const AtlasInFlight entry{m_name, m_design, atlasKey};
    MutexLock lock(g_mutexAtlasList);
    // Every entry equal to this key is removed, not just the first.
    g_threadListAtlas.erase(std::remove(g_threadListAtlas.begin(), g_threadListAtlas.end(), entry),
                            g_threadListAtlas.end());
}

void TextAtlasCreator::destroyImages(LabelImages& images) {
    // Deletes every image the map holds, including the null entries left for failed texts, and
    // then empties the map.
    for (auto& [oid, list] : images) {
        for (K7DataIu1* image : list) delete image;
    }
    images.clear();
}

}  // namespace qiv

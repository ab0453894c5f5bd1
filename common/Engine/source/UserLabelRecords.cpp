#include "UserLabelRecords.h"

#include <cstdint>
#include <limits>

#include "K7DataAdp.h"
#include "K7DataAnc.h"
#include "K7DataAns.h"
#include "K7DataAnt.h"
#include "K7DataCnr.h"
#include "K7DataCtg.h"
#include "K7DataFtn.h"
#include "K7DataIu1.h"
#include "K7DataLgt.h"
#include "K7DataLnc.h"
#include "K7DataLnw.h"
#include "K7DataMgn.h"
#include "K7DataPyc.h"
#include "K7DataRmc.h"
#include "K7DataRmw.h"
#include "K7DataVtc.h"
#include "Log.h"

namespace qiv {

namespace {

template <class Record, class Value>
void append(K7DataCtg& group, const Value& value) {
    auto* record = new Record();
    record->editContents() = value;
    group.addContents(record);
}

// `value` held within what a record field of type Narrow stores: past an
// end it takes that end (a plain conversion would wrap an integer and is
// undefined for a float), NaN takes 0, and within, a fraction truncates.
template <class Narrow, class Wide>
Narrow within(Wide value) {
    constexpr Narrow largest = std::numeric_limits<Narrow>::max();
    if (!(value > 0)) return 0;
    return value >= Wide(largest) ? largest : Narrow(value);
}

_K7D_STR_COLOR packed(const UserDataController::Color& color) {
    return {within<uint8_t>(color[0]), within<uint8_t>(color[1]), within<uint8_t>(color[2]),
            within<uint8_t>(color[3])};
}

bool isIcon(const UserDataController::Icon& icon) {
    constexpr int largest = std::numeric_limits<uint16_t>::max();
    return icon.width > 0 && icon.height > 0 && icon.width <= largest && icon.height <= largest &&
           icon.pixels.size() == size_t(icon.width) * size_t(icon.height) * 4;
}

}  // namespace

std::unique_ptr<K7DataCtg> UserLabelRecords::style(const TextStyle& text) {
    auto style = std::make_unique<K7DataCtg>();
    append<K7DataAns>(*style, within<uint16_t>(text.size));
    append<K7DataAnc>(*style, packed(text.color));
    append<K7DataVtc>(*style, within<uint8_t>(text.direction));
    append<K7DataAdp>(*style, within<uint8_t>(text.position));
    append<K7DataAnt>(*style, text.text);
    append<K7DataLgt>(*style, text.language);
    append<K7DataFtn>(*style, text.fontPath);
    append<K7DataCnr>(*style, text.cornerSize);
    K7D_STR_POSITION<uint16_t> padding;
    padding.x = within<uint16_t>(text.padding[0]);
    padding.y = within<uint16_t>(text.padding[1]);
    append<K7DataMgn>(*style, padding);
    append<K7DataRmw>(*style, within<uint8_t>(text.edgeWidth));
    append<K7DataRmc>(*style, packed(text.edgeColor));
    append<K7DataLnw>(*style, text.strokeWidth);
    append<K7DataLnc>(*style, packed(text.strokeColor));
    append<K7DataPyc>(*style, packed(text.backgroundColor));
    return style;
}

std::vector<K7DataIu1> UserLabelRecords::icons(const std::vector<Icon>& icons) {
    std::vector<K7DataIu1> images(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        auto& pixels = images[i].editContents();
        pixels.samplesPerPixel = 4;
        pixels.width = uint16_t(icons[i].width);
        pixels.height = uint16_t(icons[i].height);
        pixels.samples = icons[i].pixels;
    }
    return images;
}

bool UserLabelRecords::areIcons(const std::vector<Icon>& icons, const std::string& id) {
    for (const Icon& icon : icons) {
        if (isIcon(icon)) continue;
        K7D_LOG_WARNING("Refused: an icon needs 1 .. 65535 x 1 .. 65535 RGBA pixels. id:", id,
                        "width:", icon.width, "height:", icon.height, "bytes:", icon.pixels.size());
        return false;
    }
    return true;
}

}  // namespace qiv

/*
 * Converts an application label's texts and icons into the design records and images that the
 * label drawing code reads. style appends one record per TextStyle field to a new style group,
 * narrowing numbers and colour components through DesignRecord. icons copies each icon's bytes
 * into a 4-sample image. areIcons is the check to run first, because icons narrows the sizes to 16
 * bits without checking them.
 */
#include "UserLabelRecords.h"

#include <cstdint>
#include <limits>

#include "DesignRecord.h"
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

// Each float component, 0 .. 255, becomes one byte through DesignRecord::toUint8, keeping the red,
// green, blue, alpha order.
_K7D_STR_COLOR packed(const UserDataController::Color& color) {
    return {DesignRecord::toUint8(color[0]), DesignRecord::toUint8(color[1]),
            DesignRecord::toUint8(color[2]), DesignRecord::toUint8(color[3])};
}

bool isIcon(const UserDataController::Icon& icon) {
    // 65535 is the largest value the 16-bit width and height of an image can hold, which is how
    // icons stores them.
    constexpr int largest = std::numeric_limits<uint16_t>::max();
    // The byte count must match exactly: a 16 x 8 icon needs 16 x 8 x 4 = 512 bytes. The size_t
    // products keep sizes near 65535 x 65535 from overflowing int.
    return icon.width > 0 && icon.height > 0 && icon.width <= largest && icon.height <= largest &&
           icon.pixels.size() == size_t(icon.width) * size_t(icon.height) * 4;
}

}  // namespace

std::unique_ptr<K7DataCtg> UserLabelRecords::style(const TextStyle& text) {
    auto style = std::make_unique<K7DataCtg>();
    // Integer fields are converted to float for the DesignRecord conversions, which truncate them
    // to the width of each record.
    DesignRecord::append<K7DataAns>(*style, DesignRecord::toUint16(float(text.size)));
    DesignRecord::append<K7DataAnc>(*style, packed(text.color));
    DesignRecord::append<K7DataVtc>(*style, DesignRecord::toUint8(float(text.direction)));
    DesignRecord::append<K7DataAdp>(*style, DesignRecord::toUint8(float(text.position)));
    DesignRecord::append<K7DataAnt>(*style, text.text);
    DesignRecord::append<K7DataLgt>(*style, text.language);
    DesignRecord::append<K7DataFtn>(*style, text.fontPath);
    DesignRecord::append<K7DataCnr>(*style, text.cornerSize);
    // Padding is stored as one pair of 16-bit values: x for left and right, y for above and below.
    K7D_STR_POSITION<uint16_t> padding;
    padding.x = DesignRecord::toUint16(float(text.padding[0]));
    padding.y = DesignRecord::toUint16(float(text.padding[1]));
    DesignRecord::append<K7DataMgn>(*style, padding);
    DesignRecord::append<K7DataRmw>(*style, DesignRecord::toUint8(float(text.edgeWidth)));
    DesignRecord::append<K7DataRmc>(*style, packed(text.edgeColor));
    DesignRecord::append<K7DataLnw>(*style, text.strokeWidth);
    DesignRecord::append<K7DataLnc>(*style, packed(text.strokeColor));
    DesignRecord::append<K7DataPyc>(*style, packed(text.backgroundColor));
    return style;
}

std::vector<K7DataIu1> UserLabelRecords::icons(const std::vector<Icon>& icons) {
    std::vector<K7DataIu1> images(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        auto& pixels = images[i].editContents();
        pixels.samplesPerPixel = 4;
        // The narrowing keeps the size intact only for icons that areIcons accepted.
        pixels.width = uint16_t(icons[i].width);
        pixels.height = uint16_t(icons[i].height);
        // The bytes are copied, so the caller's Icon list is left unchanged.
        pixels.samples = icons[i].pixels;
    }
    return images;
}

bool UserLabelRecords::areIcons(const std::vector<Icon>& icons, const std::string& id) {
    for (const Icon& icon : icons) {
        // Stops at the first failing icon, so one log line names it and the whole list is refused.
        if (isIcon(icon)) continue;
        K7D_LOG_WARNING("Refused: an icon needs 1 .. 65535 x 1 .. 65535 RGBA pixels. id:", id,
                        "width:", icon.width, "height:", icon.height, "bytes:", icon.pixels.size());
        return false;
    }
    return true;
}

}  // namespace qiv

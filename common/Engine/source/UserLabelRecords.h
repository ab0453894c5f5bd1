#ifndef TOLKMAPS_ENGINE_USERLABELRECORDS_H
#define TOLKMAPS_ENGINE_USERLABELRECORDS_H

#include <memory>
#include <string>
#include <vector>

#include "UserDataController.h"

class K7DataCtg;
class K7DataIu1;

namespace qiv {

// An application label's plain values as the records the label drawing code
// takes: a text's style group and the icons as 4-sample images. Pure; any
// thread.
class UserLabelRecords {
public:
    using TextStyle = UserDataController::TextStyle;
    using Icon = UserDataController::Icon;

    // The style group of a text: size "ans", colour "anc", direction "vtc",
    // position "adp", text "ant", language "lgt", font "ftn", corner "cnr",
    // padding "mgn", edge "rmw"/"rmc", stroke "lnw"/"lnc", plate "pyc".
    // Colour components and whole numbers are truncated to their records.
    static std::unique_ptr<K7DataCtg> style(const TextStyle& text);
    // The icons as RGBA images, in order.
    static std::vector<K7DataIu1> icons(const std::vector<Icon>& icons);
    // Whether every icon's bytes match its size and the size fits an image
    // (1 .. 65535 pixels each way); logs the first that does not, with `id`.
    static bool areIcons(const std::vector<Icon>& icons, const std::string& id);
};

}  // namespace qiv

#endif

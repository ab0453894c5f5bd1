// An application label's plain values turned into the records its drawing
// code reads: each style field in its own record, icons as RGBA images, and
// icons whose bytes do not match their size refused.

#include "UserLabelRecords.h"

#include <gtest/gtest.h>

#include <array>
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

namespace {

using qiv::DesignRecord;
using qiv::UserDataController;
using qiv::UserLabelRecords;

// Builds the four-byte colour that the colour records hold, so expected values can be compared
// with them directly.
_K7D_STR_COLOR colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }

// Every field distinct, so that a field written into another's record shows.
TEST(UserLabelRecordsTest, EveryStyleFieldLandsInItsOwnRecord) {
    UserDataController::TextStyle text;
    text.text = "Harbour\nGate";
    text.language = "eng";
    text.fontPath = "/fonts/label.ttf";
    text.size = 23;
    text.color = {1, 2, 3, 4};
    text.direction = 1;
    text.position = UserDataController::kTop;
    text.cornerSize = 2.5f;
    text.padding = {6, 7};
    text.edgeWidth = 8;
    text.edgeColor = {9, 10, 11, 12};
    text.strokeWidth = 1.5f;
    text.strokeColor = {13, 14, 15, 16};
    text.backgroundColor = {17.9f, 18, 19, 20};

    const std::unique_ptr<K7DataCtg> style = UserLabelRecords::style(text);
    K7DataCtg& group = *style;
    // Fourteen fields are set and fourteen records come out, so no field gives rise to two records
    // or to none.
    EXPECT_EQ(group.getContents().size(), 14u);
    EXPECT_EQ(DesignRecord::value<K7DataAnt>(group, "ant"), "Harbour\nGate");
    EXPECT_EQ(DesignRecord::value<K7DataLgt>(group, "lgt"), "eng");
    EXPECT_EQ(DesignRecord::value<K7DataFtn>(group, "ftn"), "/fonts/label.ttf");
    EXPECT_EQ(DesignRecord::value<K7DataAns>(group, "ans"), 23);
    EXPECT_EQ(DesignRecord::value<K7DataAnc>(group, "anc"), colour(1, 2, 3, 4));
    EXPECT_EQ(DesignRecord::value<K7DataVtc>(group, "vtc"), 1);
    // The kTop position set above must read back as 3 in the adp record.
    EXPECT_EQ(DesignRecord::value<K7DataAdp>(group, "adp"), 3);
    EXPECT_EQ(DesignRecord::value<K7DataCnr>(group, "cnr"), 2.5f);
    // The padding comes back through a handle that may be empty; the ASSERT stops the test before
    // it is dereferenced.
    const auto padding = DesignRecord::value<K7DataMgn>(group, "mgn");
    ASSERT_TRUE(padding);
    EXPECT_EQ(padding->x, 6);
    EXPECT_EQ(padding->y, 7);
    EXPECT_EQ(DesignRecord::value<K7DataRmw>(group, "rmw"), 8);
    EXPECT_EQ(DesignRecord::value<K7DataRmc>(group, "rmc"), colour(9, 10, 11, 12));
    EXPECT_EQ(DesignRecord::value<K7DataLnw>(group, "lnw"), 1.5f);
    EXPECT_EQ(DesignRecord::value<K7DataLnc>(group, "lnc"), colour(13, 14, 15, 16));
    // The background's red of 17.9 must read 17: float components are cut toward zero, not
    // rounded.
    EXPECT_EQ(DesignRecord::value<K7DataPyc>(group, "pyc"), colour(17, 18, 19, 20)) << "components truncate";
}

// Out-of-range values are clamped at the ends of each record's range rather than wrapped. From the
// cases: size -3 gives 0 and 70000 gives 65535; edge width 300 gives 255; padding 1 << 30 gives
// 65535; colour -0.5 and NaN give 0, while 255.9, 1e9 and 3e38 give 255.
TEST(UserLabelRecordsTest, ValuesPastAFieldsRangeStopAtItsEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int size;
        int edgeWidth;
        std::array<int, 2> padding;
        UserDataController::Color color;
        int wantSize;
        int wantEdgeWidth;
        int wantPaddingX;
        int wantPaddingY;
        _K7D_STR_COLOR wantColor;
    };
    const Case cases[] = {
        {"within", 12, 3, {4, 5}, {10.5f, 20, 30, 40}, 12, 3, 4, 5, colour(10, 20, 30, 40)},
        {"below", -3, -1, {-1, -70000}, {-1, -300, -0.5f, nan}, 0, 0, 0, 0, colour(0, 0, 0, 0)},
        {"above", 70000, 300, {65536, 1 << 30}, {256, 1e9f, 3e38f, 255.9f}, 65535, 255, 65535, 65535,
         colour(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh style for each case leaves every field the case does not set at its default.
        UserDataController::TextStyle text;
        text.size = c.size;
        text.edgeWidth = c.edgeWidth;
        text.padding = c.padding;
        text.color = c.color;
        const std::unique_ptr<K7DataCtg> style = UserLabelRecords::style(text);
        EXPECT_EQ(DesignRecord::value<K7DataAns>(*style, "ans"), c.wantSize);
        EXPECT_EQ(DesignRecord::value<K7DataRmw>(*style, "rmw"), c.wantEdgeWidth);
        const auto padding = DesignRecord::value<K7DataMgn>(*style, "mgn");
        ASSERT_TRUE(padding);
        EXPECT_EQ(padding->x, c.wantPaddingX);
        EXPECT_EQ(padding->y, c.wantPaddingY);
        EXPECT_EQ(DesignRecord::value<K7DataAnc>(*style, "anc"), c.wantColor);
    }
}

TEST(UserLabelRecordsTest, IconsBecomeFourSampleImagesInOrder) {
    const std::vector<unsigned char> red{255, 0, 0, 255, 255, 0, 0, 255};
    // Twelve bytes are one pixel wide by three high at four samples per pixel.
    const std::vector<unsigned char> blue(3 * 4, 200);
    // Each icon is width, height and RGBA bytes; the images come out in the order the icons were
    // given.
    const std::vector<K7DataIu1> images = UserLabelRecords::icons({{2, 1, red}, {1, 3, blue}});
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].getContents().samplesPerPixel, 4);
    EXPECT_EQ(images[0].getContents().width, 2);
    EXPECT_EQ(images[0].getContents().height, 1);
    EXPECT_EQ(images[0].getContents().samples, red);
    EXPECT_EQ(images[1].getContents().width, 1);
    EXPECT_EQ(images[1].getContents().height, 3);
    EXPECT_EQ(images[1].getContents().samples, blue);
}

TEST(UserLabelRecordsTest, IconsWhoseBytesDoNotMatchTheirSizeAreRefused) {
    using Icon = UserDataController::Icon;
    // Gives the exact byte count for a number of RGBA pixels: 4 bytes per pixel.
    const auto rgba = [](size_t pixels) { return std::vector<unsigned char>(pixels * 4, 255); };
    // A 2 by 2 icon needs 16 bytes, so the 15- and 17-byte cases below miss by one each way. The
    // width 65535 is still accepted while 65536 is refused. The negative case has 16 bytes,
    // matching (-2) × (-2) × 4, yet it is refused, so the sign is checked as well as the product.
    // An empty list is accepted.
    const Icon good{2, 2, rgba(4)};
    const struct {
        const char* name;
        std::vector<Icon> icons;
        bool accepted;
    } cases[] = {
        {"no icons", {}, true},
        {"whole icons", {good, {65535, 1, rgba(65535)}}, true},
        {"a byte short", {good, {2, 2, std::vector<unsigned char>(15, 255)}}, false},
        {"a byte over", {{2, 2, std::vector<unsigned char>(17, 255)}}, false},
        {"no width", {{0, 2, {}}}, false},
        {"negative size", {{-2, -2, rgba(4)}}, false},
        {"wider than an image holds", {{65536, 1, rgba(65536)}}, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(UserLabelRecords::areIcons(test.icons, "label"), test.accepted) << test.name;
    }
}

}  // namespace

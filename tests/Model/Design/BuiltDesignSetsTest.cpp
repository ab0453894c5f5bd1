/*
 * Builds the design tables under data/designs with DesignSetBuilder and passes them through
 * getBinary and setBinaryBounded. The result is loaded into DesignController's static state before
 * each test and cleared after it. Tests query getDesign by set name, level and category. They
 * check relations between styles rather than exact values: day and night differ in colour but
 * share categories, widths and text sizes grow with level, labels carry a halo, and indoor
 * categories load at level 17.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesignController.h"
#include "DesignSetBuilder.h"
#include "K7DataCtg.h"
#include "LineDesign.h"
#include "PolygonDesign.h"
#include "TextDesign.h"

namespace {

using qiv::BaseDesign;
using qiv::DesignController;

// The shipped design tables, built into global data, sent through the binary
// form as the service does, and read back by the kit.
class BuiltDesignSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<K7DataCtg> built(DesignSetBuilder::build(std::string(TOLKMAPS_SOURCE_DIR) + "/data/designs",
                                                                 "/nonexistent-icons"));
        ASSERT_NE(built, nullptr);
        const char* binary = built->getBinary();
        m_global = std::make_unique<K7DataCtg>();
        // Decoding into a fresh K7DataCtg leaves the groups holding the generic value classes a
        // download produces, not the builder's own objects.
        ASSERT_TRUE(m_global->setBinaryBounded(binary, built->getSizeAll()));
        DesignController::createDesign(m_global.get(), "");
    }
    // DesignController's state is static, so clearing it here keeps one test's designs from
    // reaching the next.
    void TearDown() override { DesignController::clear(); }

    std::unique_ptr<K7DataCtg> m_global;
};

TEST_F(BuiltDesignSetsTest, BothSetsAnswerTheSameCategoriesWithDifferentStyles) {
    ASSERT_EQ(DesignController::getDesignFileList(), (std::vector<std::string>{"day", "night"}));
    const auto& dayLand = DesignController::getDesign("day", 10, "land");
    const auto& nightLand = DesignController::getDesign("night", 10, "land");
    ASSERT_EQ(dayLand.size(), 1u);
    ASSERT_EQ(nightLand.size(), 1u);
    EXPECT_NE(static_cast<const qiv::PolygonDesign*>(dayLand[0])->getColor(),
              static_cast<const qiv::PolygonDesign*>(nightLand[0])->getColor());

    const auto& motorway = DesignController::getDesign("night", 14, "road_motorway");
    // At level 14 the night motorway is two lines. The first is wider and at a lower depth, so it
    // is the casing drawn beneath the narrower fill.
    ASSERT_EQ(motorway.size(), 2u);
    const auto* casing = static_cast<const qiv::LineDesign*>(motorway[0]);
    const auto* fill = static_cast<const qiv::LineDesign*>(motorway[1]);
    EXPECT_GT(casing->getWidth(), fill->getWidth());
    EXPECT_LT(casing->getDepth(), fill->getDepth());
}

TEST_F(BuiltDesignSetsTest, WidthsAndTextSizesGrowWithTheLevel) {
    int lastWidth = 0;
    // Each level from 5 to 21 must have a motorway style. The last style of each list is compared,
    // and its width may stay level but never shrink.
    for (uint8_t level = 5; level <= 21; ++level) {
        const auto& designs = DesignController::getDesign("day", level, "road_motorway");
        ASSERT_FALSE(designs.empty()) << int(level);
        const int width = static_cast<const qiv::LineDesign*>(designs.back())->getWidth();
        EXPECT_GE(width, lastWidth) << int(level);
        lastWidth = width;
    }
    EXPECT_GT(lastWidth, 10);
    // The first decoration of the level 4 city label must have a smaller text size than the one at
    // level 15.
    const auto* small = static_cast<const qiv::TextDesign*>(DesignController::getDesign("day", 4, "place_city")[0]);
    const auto* large = static_cast<const qiv::TextDesign*>(DesignController::getDesign("day", 15, "place_city")[0]);
    EXPECT_LT(small->getDecorations().at(0).getTextSize(), large->getDecorations().at(0).getTextSize());
}

TEST_F(BuiltDesignSetsTest, LabelsUseTheKitFontWithAHalo) {
    for (const char* set : {"day", "night"}) {
        // In both sets the level 16 cafe is one text style with icon 111 and a jpn decoration. Its
        // border colour and positive border width form the halo.
        const auto& designs = DesignController::getDesign(set, 16, "poi_cafe");
        ASSERT_EQ(designs.size(), 1u);
        const auto* cafe = static_cast<const qiv::TextDesign*>(designs[0]);
        EXPECT_EQ(cafe->getIconNumbers(), (std::vector<uint16_t>{111}));
        const qiv::TextDecorateDesign* label = cafe->findDecoration("jpn");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontName(), "NotoSansCJKjp-Bold");
        EXPECT_TRUE(label->getBorderColor().has_value());
        EXPECT_GT(label->getBorderWidth().value_or(0.0f), 0.0f);
    }
    // At level 15 the cafe keeps its icon style but has no text decorations.
    const auto* iconOnly = static_cast<const qiv::TextDesign*>(DesignController::getDesign("day", 15, "poi_cafe")[0]);
    EXPECT_TRUE(iconOnly->getDecorations().empty());
    // QuadLine has a style at level 5 but none at level 1.
    EXPECT_EQ(DesignController::getDesign("day", 5, "QuadLine").size(), 1u);
    EXPECT_TRUE(DesignController::getDesign("day", 1, "QuadLine").empty());
}

TEST_F(BuiltDesignSetsTest, IndoorRowsLoadForBothSetsAtTheDetailLevel) {
    // Sums r, g and b of the single polygon style at level 17. It gives -1 when there is not
    // exactly one polygon or no colour, so a broken row also upsets the comparisons below.
    const auto brightness = [](const std::string& set, const char* name) {
        const auto& designs = DesignController::getDesign(set, 17, name);
        EXPECT_EQ(designs.size(), 1u) << set << " " << name;
        if (designs.size() != 1 || designs[0]->getType() != BaseDesign::POLYGON) return -1;
        const auto colour = static_cast<const qiv::PolygonDesign*>(designs[0])->getColor();
        EXPECT_TRUE(colour.has_value());
        return colour ? colour->r + colour->g + colour->b : -1;
    };
    for (const std::string set : {"day", "night"}) {
        const int floor = brightness(set, "indoor_floor");
        // In both sets rooms are darker than the floor, and corridors are brighter than rooms.
        EXPECT_LT(brightness(set, "indoor_room"), floor) << set;
        EXPECT_GT(brightness(set, "indoor_corridor"), brightness(set, "indoor_room")) << set;
        const auto& walls = DesignController::getDesign(set, 17, "indoor_wall");
        ASSERT_EQ(walls.size(), 1u) << set;
        ASSERT_EQ(walls[0]->getType(), BaseDesign::POLYLINE);
        // Indoor walls are a single line no wider than 2.
        EXPECT_LE(static_cast<const qiv::LineDesign*>(walls[0])->getWidth(), 2) << set;
        const auto& places = DesignController::getDesign(set, 17, "indoor_poi");
        ASSERT_EQ(places.size(), 1u) << set;
        ASSERT_EQ(places[0]->getType(), BaseDesign::TEXT);
        const qiv::TextDecorateDesign* label = static_cast<const qiv::TextDesign*>(places[0])->findDecoration("jpn");
        ASSERT_NE(label, nullptr) << set;
        EXPECT_TRUE(label->getBorderColor().has_value()) << set;
    }
}

}  // namespace

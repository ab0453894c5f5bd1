// Where controls stand, which image set a type picks and the scale bar's
// round distances: the rules without a window.
#include <gtest/gtest.h>

#include "ControlImages.h"
#include "ControlLayout.h"
#include "ScaleBarView.h"

TEST(ControlPlacementTest, CornersPadsAndTheirDefaults) {
    const QSize view(400, 300);
    const QSize control(40, 40);
    const QMarginsF padding(5, 6, 7, 8);
    struct Case {
        QPointF pad;
        qint64 corner;
        QPoint topLeft;
    };
    // Corners 0 to 3 run top left, top right, bottom right, bottom left, each adding the pad and
    // the padding on that side; for corner 1, x = 400 - 40 - 12 - 7 = 341.
    const Case cases[] = {
        {{12, 14}, 0, {12 + 5, 14 + 6}},
        {{12, 14}, 1, {400 - 40 - 12 - 7, 14 + 6}},
        {{12, 14}, 2, {400 - 40 - 12 - 7, 300 - 40 - 14 - 8}},
        {{12, 14}, 3, {12 + 5, 300 - 40 - 14 - 8}},
        {{12, 14}, 9, {12, 14}},         // no corner: no padding either
        {{0, 14}, 0, {10 + 5, 30 + 6}},  // one component 0: the compass's own distances
        {{12, -1}, 0, {10 + 5, 30 + 6}},
        {{12, 14}, -1, {400 - 40 - 12 - 7, 14 + 6}},  // -1 is the compass's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pad.x() << "," << c.pad.y() << " corner " << c.corner);
        // A pad with a component of 0 or below falls back to 10 and 30, and corner -1 resolves to
        // top right for the compass type.
        EXPECT_EQ(
            ControlLayout::place(view, control, padding, c.pad, c.corner, ControlLayout::kCompass),
            c.topLeft);
    }
}

TEST(ControlPlacementTest, ButtonTypePicksTheImageSet) {
    // Types 0 and 1 pick sets 1 and 2; type 2 and any other value, negative ones included, pick
    // set 3.
    const std::pair<qint64, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {7, 3}, {-1, 3}};
    for (const auto& [type, set] : cases) EXPECT_EQ(ControlImages::setFor(type), set) << type;
    for (int set = 1; set <= 3; ++set) {
        for (const char* name : {"compass_bg", "compass_bg_focus", "compass_needle", "btn_gps_on",
                                 "btn_gps_focus", "icon_current"}) {
            const QImage image = ControlImages::image(QLatin1String(name), set, 2.0);
            EXPECT_FALSE(image.isNull()) << name << " " << set;
            // Loaded at scale 2.0, each image's device-independent width is half its width in
            // pixels.
            EXPECT_EQ(image.deviceIndependentSize().width(), image.width() / 2.0);
        }
    }
}

TEST(ControlPlacementTest, ScaleBarTakesTheFirstRoundDistanceAboveWhatItCovers) {
    struct Case {
        double metres;
        const char* label;
        float stretch;
    };
    // The label is the first round distance strictly above the metres covered, and stretch is that
    // distance divided by the metres: 730 m gives 1km and 1000 / 730, about 1.37; exactly 5 m
    // already gives 10m; 2000 km and over give an empty label and 0.
    const Case cases[] = {
        {3.2, "5m", float(5 / 3.2)},
        {5.0, "10m", 2.0f},
        {730.0, "1km", float(1000 / 730.0)},
        {1999999.0, "2000km", float(2000000 / 1999999.0)},
        {2000000.0, "", 0.0f},
    };
    for (const Case& c : cases) {
        const ScaleBarView::Row row = ScaleBarView::rowFor(c.metres);
        EXPECT_EQ(row.label.toStdString(), c.label) << c.metres;
        EXPECT_FLOAT_EQ(row.stretch, c.stretch) << c.metres;
    }
}

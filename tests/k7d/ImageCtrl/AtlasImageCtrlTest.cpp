/*
 * Tests AtlasImageCtrl::makeAtlas, which packs images grouped by key into RGBA atlases and appends
 * one placement per image and each new atlas to the caller's vectors. Each placed image is framed
 * by a one-pixel border that repeats its edge pixels. The fixture makes images whose pixels encode
 * their own position, so any misplaced or shifted copy fails the comparison. pack switches console
 * logging on and captures stdout so that refusals can be checked, and TearDown switches it back.
 * The tests cover the exact layout rules, transparency, refused input, appending to earlier
 * results, atlas sizes and freedom from overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AtlasImageCtrl.h"
#include "K7DataIu1.h"
#include "Log.h"

namespace {

// Owns the images handed to the packer and the atlases it returns.
class AtlasImageCtrlTest : public ::testing::Test {
protected:
    // The atlases come from makeAtlas and are deleted here, while m_images owns the source images;
    // the log switches set by pack are reset too.
    void TearDown() override {
        for (K7DataIu1* atlas : m_atlases) delete atlas;
        Log::chkConsole = false;
        Log::chkFilterLevel = 2;
    }

    // An RGBA image whose every pixel encodes its place: red = column,
    // green = row, blue = the image's serial number, alpha 255.
    K7DataIu1* image(uint16_t width, uint16_t height) {
        m_images.push_back(std::make_unique<K7DataIu1>());
        auto& pixels = m_images.back()->editContents();
        pixels.samplesPerPixel = 4;
        pixels.width = width;
        pixels.height = height;
        // Four bytes per pixel, counted in size_t.
        pixels.samples.resize(static_cast<size_t>(width) * height * 4);
        // The serial is a 1-based count and wraps after 255, as x and y wrap past 255; checks
        // compare against the source image, so repeats do no harm.
        const uint8_t serial = static_cast<uint8_t>(m_images.size());
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) {
                uint8_t* pixel = &pixels.samples[(y * width + x) * 4];
                pixel[0] = static_cast<uint8_t>(x);
                pixel[1] = static_cast<uint8_t>(y);
                pixel[2] = serial;
                pixel[3] = 255;
            }
        }
        return m_images.back().get();
    }

    // Filter level 1 with console output on sends makeAtlas's messages to stdout, where they are
    // captured and returned.
    std::string pack(const AtlasImageCtrl::ImageMap& images, bool square = true) {
        Log::chkConsole = true;
        Log::chkFilterLevel = 1;
        ::testing::internal::CaptureStdout();
        // A fresh packer on each call; results are appended to m_infos and m_atlases and never
        // replace them.
        AtlasImageCtrl().makeAtlas(images, m_infos, m_atlases, square);
        return ::testing::internal::GetCapturedStdout();
    }

    static const uint8_t* atlasPixel(const K7DataIu1& atlas, int x, int y) {
        const auto& pixels = atlas.getContents();
        // Rows are laid out by the atlas width, four bytes per pixel.
        return &pixels.samples[(static_cast<size_t>(y) * pixels.width + x) * 4];
    }

    static const uint8_t* imagePixel(const K7DataIu1& image, int x, int y) {
        const auto& pixels = image.getContents();
        return &pixels.samples[(static_cast<size_t>(y) * pixels.width + x) * 4];
    }

    // Every atlas pixel of the image and of its border equals the image pixel
    // it stands for (the border repeats the nearest edge pixel).
    void expectImageWithBorder(const _TextAtlasInfo& info, const K7DataIu1& image) {
        // at() throws instead of reading past the atlases when a placement names a missing one.
        const K7DataIu1& atlas = *m_atlases.at(info.atlas);
        for (int y = -1; y <= info.h; ++y) {
            for (int x = -1; x <= info.w; ++x) {
                // Border positions clamp to the nearest edge: x = -1 reads column 0 and x = w
                // reads column w - 1.
                const int sx = std::clamp(x, 0, info.w - 1), sy = std::clamp(y, 0, info.h - 1);
                const uint8_t* expected = imagePixel(image, sx, sy);
                const uint8_t* actual = atlasPixel(atlas, info.x + x, info.y + y);
                ASSERT_TRUE(std::equal(expected, expected + 4, actual))
                    << "key " << info.key << " index " << info.index << " at " << x << "," << y;
            }
        }
    }

    std::vector<std::unique_ptr<K7DataIu1>> m_images;
    std::vector<_TextAtlasInfo> m_infos;
    std::vector<K7DataIu1*> m_atlases;
};

// Images under one key in the order given, with the expected atlas side and each image's expected
// top-left corner.
struct LayoutCase {
    const char* name;
    std::vector<std::pair<uint16_t, uint16_t>> sizes;
    uint16_t side;
    std::vector<std::pair<uint16_t, uint16_t>> corners;
};

class AtlasLayoutTest : public AtlasImageCtrlTest, public ::testing::WithParamInterface<LayoutCase> {};

// Each placement steps across by its width plus 3: one border pixel on each side and a one-pixel
// gap. For RowFillsAcross that gives 1 + 900 + 3 = 904 and 904 + 20 + 3 = 927, and rows step down
// the same way (1 + 30 + 3 = 34).
INSTANTIATE_TEST_SUITE_P(
    Layouts, AtlasLayoutTest,
    ::testing::Values(
        // 12 x 12 with its border needs the atlas doubled from 2 to 16.
        LayoutCase{"Single", {{10, 10}}, 16, {{1, 1}}},
        // The second does not fit beside the first: it starts the next row.
        LayoutCase{"TwoWide", {{600, 20}, {600, 20}}, 1024, {{1, 1}, {1, 24}}},
        // The taller image comes first, whatever the order given.
        LayoutCase{"TallerFirst", {{1000, 10}, {30, 30}}, 1024, {{1, 34}, {1, 1}}},
        LayoutCase{"Largest", {{1020, 1020}}, 1024, {{1, 1}}},
        // A row takes images, tallest first, for as long as they fit across.
        LayoutCase{"RowFillsAcross", {{900, 1000}, {20, 60}, {40, 40}}, 1024, {{1, 1}, {904, 1}, {927, 1}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_P(AtlasLayoutTest, PlacesImagesWhereThePackingRulesPutThem) {
    AtlasImageCtrl::ImageMap images;
    // All images share key 7, so each placement's index is its position in that list.
    for (const auto& [w, h] : GetParam().sizes) images[7].push_back(image(w, h));
    pack(images);
    ASSERT_EQ(m_atlases.size(), 1u);
    EXPECT_EQ(m_atlases[0]->getContents().width, GetParam().side);
    EXPECT_EQ(m_atlases[0]->getContents().height, GetParam().side);
    EXPECT_EQ(m_atlases[0]->getContents().samplesPerPixel, 4);
    ASSERT_EQ(m_infos.size(), GetParam().sizes.size());
    // Placements follow the order given, not the order placed: in TallerFirst the first info lies
    // below the second.
    for (size_t i = 0; i < m_infos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_infos[i].key, 7u);
        EXPECT_EQ(m_infos[i].index, i);
        EXPECT_EQ(m_infos[i].x, GetParam().corners[i].first);
        EXPECT_EQ(m_infos[i].y, GetParam().corners[i].second);
        EXPECT_EQ(m_infos[i].w, GetParam().sizes[i].first);
        EXPECT_EQ(m_infos[i].h, GetParam().sizes[i].second);
        EXPECT_EQ(m_infos[i].atlas, 0);
        expectImageWithBorder(m_infos[i], *images[7][i]);
    }
}

TEST_F(AtlasImageCtrlTest, LeavesEverythingOutsideThePaddedImagesTransparent) {
    AtlasImageCtrl::ImageMap images{{1, {image(10, 10)}}};
    pack(images);
    ASSERT_EQ(m_atlases.size(), 1u);
    const K7DataIu1& atlas = *m_atlases[0];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The 10 x 10 image with its border covers columns and rows 0 to 11.
            if (x < 12 && y < 12) continue;
            EXPECT_EQ(atlasPixel(atlas, x, y)[3], 0) << x << "," << y;
        }
    }
}

TEST_F(AtlasImageCtrlTest, RefusesOversizedAndMalformedImagesAndSkipsNullOnes) {
    K7DataIu1* shortImage = image(4, 4);
    // 20 bytes is fewer than the 4 × 4 × 4 = 64 that a 4 x 4 RGBA image needs.
    shortImage->editContents().samples.resize(20);
    K7DataIu1* threeChannels = image(4, 4);
    threeChannels->editContents().samplesPerPixel = 3;
    // Key 3: the 1021-wide and 1021-high images are refused, the null is skipped and the 8 x 4
    // image stays at index 3. Key 9: the short and three-channel images are refused and the 6 x 6
    // image stays at index 2.
    AtlasImageCtrl::ImageMap images{
        {3, {image(1021, 5), nullptr, image(5, 1021), image(8, 4)}},
        {9, {shortImage, threeChannels, image(6, 6)}},
    };
    const std::string log = pack(images);

    size_t oversized = 0;
    // Searching again from at + 1 counts every occurrence of the message.
    for (size_t at = log.find("Image size beyond 1020."); at != std::string::npos;
         at = log.find("Image size beyond 1020.", at + 1)) {
        ++oversized;
    }
    // Only the two oversized images log this message, so the malformed ones are refused without
    // it.
    EXPECT_EQ(oversized, 2u);
    ASSERT_EQ(m_infos.size(), 2u);
    EXPECT_EQ(m_infos[0].key, 3u);
    // The index is the position in the key's list, which counts refused and null entries too.
    EXPECT_EQ(m_infos[0].index, 3);
    EXPECT_EQ(m_infos[0].w, 8);
    EXPECT_EQ(m_infos[1].key, 9u);
    EXPECT_EQ(m_infos[1].index, 2);
    EXPECT_EQ(m_infos[1].w, 6);
    expectImageWithBorder(m_infos[0], *images[3][3]);
    expectImageWithBorder(m_infos[1], *images[9][2]);
}

TEST_F(AtlasImageCtrlTest, WithoutImagesLogsAndAppendsNothing) {
    AtlasImageCtrl::ImageMap images{{1, {nullptr}}};
    const std::string log = pack(images);
    EXPECT_NE(log.find("Not processed Image is not exist."), std::string::npos);
    EXPECT_TRUE(m_infos.empty());
    EXPECT_TRUE(m_atlases.empty());
}

TEST_F(AtlasImageCtrlTest, AppendsAfterEarlierResultsAndNumbersAtlasesByTheirPlace) {
    // Two placeholder placements stand for earlier results, and new ones must follow them.
    m_infos.resize(2);
    AtlasImageCtrl::ImageMap first{{1, {image(1000, 1000)}}};
    pack(first);
    AtlasImageCtrl::ImageMap second{{2, {image(1000, 1000), image(3, 3)}}};
    // The second call's atlas is numbered 1, by its place after the first call's atlas.
    pack(second);
    ASSERT_EQ(m_atlases.size(), 2u);
    ASSERT_EQ(m_infos.size(), 5u);
    // Entry 2 is the first call's image; entries 3 and 4 share the second call's atlas.
    EXPECT_EQ(m_infos[2].atlas, 0);
    EXPECT_EQ(m_infos[3].atlas, 1);
    EXPECT_EQ(m_infos[4].atlas, 1);
    expectImageWithBorder(m_infos[3], *second[2][0]);
    expectImageWithBorder(m_infos[4], *second[2][1]);
}

// Forty labels of 150 x 30 pixels fill 14 rows of three in 512 x 512: the
// atlas is no larger.
TEST_F(AtlasImageCtrlTest, LabelsShareTheSmallestAtlasThatHoldsThem) {
    AtlasImageCtrl::ImageMap images;
    for (int i = 0; i < 40; ++i) images[1].push_back(image(150, 30));
    pack(images);
    ASSERT_EQ(m_atlases.size(), 1u);
    // A 150 x 30 label steps 153 across and 33 down. In 512, three fit across (1 + 3 × 153 = 460)
    // and 14 rows fit down (1 + 14 × 33 = 463). In 256, only one fits across, and 40 rows do not
    // fit.
    EXPECT_EQ(m_atlases[0]->getContents().width, 512);
    ASSERT_EQ(m_infos.size(), 40u);
    for (const _TextAtlasInfo& info : m_infos) expectImageWithBorder(info, *images[1][info.index]);
}

// Ten of those labels take four rows of three in 512 pixels' width: cut
// short, the atlas is 256 high, not 512.
TEST_F(AtlasImageCtrlTest, AnAtlasNeedNotBeSquareEndsUnderItsLastRow) {
    AtlasImageCtrl::ImageMap images;
    for (int i = 0; i < 10; ++i) images[1].push_back(image(150, 30));
    pack(images, false);
    ASSERT_EQ(m_atlases.size(), 1u);
    EXPECT_EQ(m_atlases[0]->getContents().width, 512);
    // Four rows use 1 + 4 × 33 = 133 pixels of height, which 256 holds.
    EXPECT_EQ(m_atlases[0]->getContents().height, 256);
    EXPECT_EQ(m_atlases[0]->getContents().samples.size(), 512u * 256 * 4);
    ASSERT_EQ(m_infos.size(), 10u);
    for (const _TextAtlasInfo& info : m_infos) {
        // Each placement's bottom border stays inside the shorter height.
        EXPECT_LE(info.y + info.h + 1, 256);
        expectImageWithBorder(info, *images[1][info.index]);
    }
}

// A few hundred label-sized images of mixed shapes over several groups: they
// spill into further atlases, each placement keeps its border inside its
// atlas, no two padded images overlap, and every pixel arrives.
TEST_F(AtlasImageCtrlTest, ManyImagesStayInsideTheirAtlasesWithoutOverlapping) {
    // A fixed seed keeps sizes and layout the same on every run.
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> width(1, 300), height(1, 120);
    AtlasImageCtrl::ImageMap images;
    // 40 keys spaced by 1000, with 12 images each, give 480 images.
    for (uint64_t key = 0; key < 40; ++key) {
        for (int i = 0; i < 12; ++i) images[key * 1000].push_back(image(width(random), height(random)));
    }
    pack(images);

    ASSERT_EQ(m_infos.size(), 480u);
    ASSERT_GE(m_atlases.size(), 2u);
    for (const K7DataIu1* atlas : m_atlases) {
        const uint16_t side = atlas->getContents().width;
        EXPECT_EQ(atlas->getContents().height, side);
        EXPECT_LE(side, 1024);
        // A power of two has a single set bit, so side & (side - 1) is 0.
        EXPECT_EQ(side & (side - 1), 0) << "side " << side << " is a power of two";
    }
    std::vector<std::vector<const _TextAtlasInfo*>> byAtlas(m_atlases.size());
    for (const _TextAtlasInfo& info : m_infos) {
        ASSERT_LT(info.atlas, m_atlases.size());
        const uint16_t side = m_atlases[info.atlas]->getContents().width;
        // x and y of at least 1, and x + w + 1 no greater than side, keep the border inside the
        // atlas.
        ASSERT_GE(info.x, 1);
        ASSERT_GE(info.y, 1);
        ASSERT_LE(info.x + info.w + 1, side);
        ASSERT_LE(info.y + info.h + 1, side);
        const K7DataIu1& source = *images.at(info.key).at(info.index);
        ASSERT_EQ(info.w, source.getContents().width);
        ASSERT_EQ(info.h, source.getContents().height);
        expectImageWithBorder(info, source);
        byAtlas[info.atlas].push_back(&info);
    }
    for (const auto& placed : byAtlas) {
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const _TextAtlasInfo& a = *placed[i];
                const _TextAtlasInfo& b = *placed[j];
                // Each padded image spans x - 1 to x + w. Two are apart when one ends before the
                // other's border begins on either axis; touching borders are allowed.
                const bool apart = a.x + a.w + 1 <= b.x - 1 || b.x + b.w + 1 <= a.x - 1 ||
                                   a.y + a.h + 1 <= b.y - 1 || b.y + b.h + 1 <= a.y - 1;
                ASSERT_TRUE(apart) << "images " << a.key << "/" << a.index << " and " << b.key << "/" << b.index;
            }
        }
    }
}

}  // namespace

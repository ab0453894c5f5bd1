// One label on plain land drawn by tolkmaps-render as a 1x and as a 2x
// image of the same view: its text is twice as high in pixels at 2x, stands
// on the same map point, and is drawn at a readable size at 1x.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CacheController.h"
#include "FileManager.h"
#include "FixtureStore.h"
#include "RenderCommand.h"
#include "ScratchDirectory.h"
#include "StoreService.h"
#include "TileContent.h"
#include "TileEncoder.h"
#include "UnitConvertor.h"

using namespace tolkmaps::render;
using namespace tolkmaps::tiler;

namespace {

using qiv::LatLng;
using qiv::UnitConvertor;

const int kLevel = 15;
const LatLng kPlace(10.0, 20.0);
const char* const kText = "Harbour";

// Pixels that are text, not land (243|240|232) nor the white halo: the
// label_water text colour 47|102|144 and its darker blends.
bool isText(const unsigned char* rgba) { return rgba[0] + rgba[1] + rgba[2] < 500; }

// The box of the text pixels of an image, in pixels.
struct TextBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    double height() const { return bottom - top + 1; }
    double width() const { return right - left + 1; }
    double centreX() const { return (left + right + 1) / 2.0; }
    double centreY() const { return (top + bottom + 1) / 2.0; }
    bool empty() const { return right < left; }
};

TextBox textBox(const std::string& pngPath) {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    TextBox box{1 << 30, 1 << 30, -1, -1};
    if (!qiv::FileManager::loadPixelxAsPng(&width, &height, &pixels, pngPath)) return TextBox{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isText(&pixels[(size_t(y) * width + x) * 4])) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box.right < 0 ? TextBox{} : box;
}

// Land over a block of level-15 tiles five wide and high around kPlace, and
// the label in the tile under it.
std::map<std::string, std::string> landWithLabel() {
    double x = 0;
    double y = 0;
    UnitConvertor::Latlng2FourByte(kPlace, &x, &y);
    const double side = UnitConvertor::getQuadSize(kLevel);
    const std::string labelled = UnitConvertor::LatLng2QuadKey(kLevel, kPlace);
    const TileEncoder encoder({"jpn"});
    std::map<std::string, std::string> tiles;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const std::string key =
                UnitConvertor::LatLng2QuadKey(kLevel, UnitConvertor::FourByte2LatLng(x + dx * side, y + dy * side));
            double west = 0;
            double south = 0;
            UnitConvertor::QuadKey2FourByte(key, &west, &south);
            const auto w = uint32_t(west);
            const auto s = uint32_t(south);
            const auto e = uint32_t(west + side - 1);
            const auto n = uint32_t(south + side - 1);
            TileContent content;
            content.addRecords(1, 0, "land", true, {{w, s, w, n, e, n, e, n, e, s, w, s}});
            if (key == labelled) {
                LabelPoint label;
                label.objectId = 1;
                label.x = uint32_t(std::lround(x));
                label.y = uint32_t(std::lround(y));
                label.texts = {kText};
                content.addLabel(1, "label_water", std::move(label));
            }
            tiles[key] = encoder.encode(key, content);
        }
    }
    return tiles;
}

class LabelScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        qiv::CacheController::clearMemory();
        FixtureStore::writeEncoded(m_folder.file("tiles.sqlite"), landWithLabel());
        m_service = std::make_unique<StoreService>(m_folder.file("tiles.sqlite"));
    }

    // The view of kPlace, 320x240 view pixels, drawn at `scale`.
    TextBox render(int scale) {
        qiv::CacheController::clearMemory();
        const std::string png = m_folder.file("scale-" + std::to_string(scale) + ".png");
        const std::vector<std::string> arguments{
            "--lat", std::to_string(kPlace.latitude), "--lng", std::to_string(kPlace.longitude),
            "--zoom", std::to_string(kLevel), "--size", "320x240", "--scale", std::to_string(scale),
            "--out", png, "--host", m_service->host(), "--key", m_service->account().consumerKey,
            "--secret", m_service->account().consumerSecret, "--ca", m_service->caFile()};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RenderCommand::run(arguments, out, err), RenderCommand::kComplete) << err.str();
        return textBox(png);
    }

    ScratchDirectory m_folder;
    std::unique_ptr<StoreService> m_service;
};

}  // namespace

TEST_F(LabelScaleTest, TextIsTwiceAsHighAt2xOnTheSameMapPointAndReadableAt1x) {
    const TextBox single = render(1);
    const TextBox twice = render(2);
    ASSERT_FALSE(single.empty()) << "no label at 1x";
    ASSERT_FALSE(twice.empty()) << "no label at 2x";

    // Edges blend into the land by a pixel or so at either size.
    EXPECT_NEAR(twice.height(), 2 * single.height(), 3) << single.height() << " px high at 1x";
    EXPECT_NEAR(twice.width(), 2 * single.width(), 4) << single.width() << " px wide at 1x";
    EXPECT_NEAR(twice.centreX() / 2, single.centreX(), 1.5);
    EXPECT_NEAR(twice.centreY() / 2, single.centreY(), 1.5);
    // The view's centre is kPlace, where the label stands.
    EXPECT_NEAR(single.centreX(), 160, 0.3 * single.width());
    // A label of the shipped design sets reads at 1x: "Harbour" in 16 table
    // pixels at 326 was about 6 pixels high at 160.
    EXPECT_GE(single.height(), 9);
}

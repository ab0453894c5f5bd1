#ifndef TOLKMAPS_TESTS_ENGINE_USEROBJECTMAPTEST_H
#define TOLKMAPS_TESTS_ENGINE_USEROBJECTMAPTEST_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesignColours.h"
#include "FixtureStore.h"
#include "FixtureTile.h"
#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "KitStart.h"
#include "ScratchDirectory.h"
#include "StoreService.h"
#include "UnitConvertor.h"
#include "UserObjectStore.h"
#include "VeltarEngine.h"

// Flat world x, y of the points.
inline std::vector<double> worldOf(const std::vector<qiv::LatLng>& points) {
    std::vector<double> flat;
    for (const qiv::LatLng& point : points) {
        double x = 0.0, y = 0.0;
        qiv::UnitConvertor::Latlng2FourByte(point, &x, &y);
        flat.push_back(x);
        flat.push_back(y);
    }
    return flat;
}

// A kit started against a store of plain land around the centre and a map
// of the fixture's size looking at it.
class UserObjectMapTest : public GLTest {
protected:
    // Montevideo's old town at level 16.
    static constexpr int kLevel = 16;
    static inline const qiv::LatLng kCentre{-34.906, -56.20};

    void SetUp() override {
        GLTest::SetUp();
        std::vector<std::unique_ptr<FixtureTile>> tiles;
        std::vector<FixtureTile*> stored;
        for (const std::string& key : visibleKeys()) {
            tiles.push_back(std::make_unique<FixtureTile>(key));
            stored.push_back(&tiles.back()->fill("land"));
        }
        FixtureStore::write(m_folder.path() + "/tiles.sqlite", stored);
        m_service = std::make_unique<StoreService>(m_folder.path() + "/tiles.sqlite");
        std::filesystem::create_directories(m_folder.path() + "/cache");
        ASSERT_EQ(KitStart::start(KitStart::against(*m_service, 326), m_folder.path() + "/cache"), 0)
            << m_service->serverOutput();
        m_map = std::make_unique<tolkmaps::headless::MapSnapshot>("user-objects", kWidth, kHeight);
        ASSERT_EQ(m_map->initialize("day"), 0);
        engine().setPosition(qiv::CameraPosition(kCentre, kLevel, 0, 0), 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
        ASSERT_EQ(m_map->drawUntilComplete(60).status, qiv::VeltarEngine::kFrameComplete);
    }
    void TearDown() override {
        m_map.reset();
        m_service.reset();
        GLTest::TearDown();
    }

    static std::vector<std::string> visibleKeys() {
        qiv::VeltarEngine engine("visible-keys");
        engine.setWindowSize(kWidth, kHeight);
        engine.setPosition(qiv::CameraPosition(kCentre, kLevel, 0, 0), 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
        return engine.getVisibleQuadKeys();
    }
    qiv::VeltarEngine& engine() { return m_map->engine(); }
    // The place `dx`, `dy` screen pixels (y down) from the centre of the view.
    qiv::LatLng offset(int dx, int dy) { return engine().screen2LatLng(qiv::Point(kWidth / 2 + dx, kHeight / 2 + dy)); }
    // A square ring `half` pixels around (dx, dy), closed.
    std::vector<double> squareAround(int dx, int dy, int half) {
        return worldOf({offset(dx - half, dy + half), offset(dx + half, dy + half), offset(dx + half, dy - half),
                      offset(dx - half, dy - half), offset(dx - half, dy + half)});
    }
    // The map's store behind its public interface, for what only the frame
    // and the tap look-up use.
    qiv::UserObjectStore& objects() { return static_cast<qiv::UserObjectStore&>(engine().getUserDataController()); }
    // The land of the shipped day set, which fills the store's tiles.
    static GLTestContext::RGBA dayLand() { return DesignColours::area("day", "land", kLevel); }

    // The colour drawn where the camera puts `point`, after one frame.
    GLTestContext::RGBA colourAt(const qiv::LatLng& point) {
        const qiv::Point screen = engine().LatLng2Screen(point);
        return gl().readPixel(screen.x, screen.y);
    }
    GLTestContext::RGBA drawnAt(const qiv::LatLng& point) {
        engine().drawMap();
        return colourAt(point);
    }

    ScratchDirectory m_folder;
    std::unique_ptr<StoreService> m_service;
    std::unique_ptr<tolkmaps::headless::MapSnapshot> m_map;
};

#endif

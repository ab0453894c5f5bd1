#ifndef TOLKMAPS_TESTS_ENGINE_INDOORFRAMETEST_H
#define TOLKMAPS_TESTS_ENGINE_INDOORFRAMETEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GLTestContext.h"
#include "MapSnapshot.h"
#include "IndoorMapFixture.h"
#include "VeltarEngine.h"

// A GL context, a kit started by IndoorMapFixture and one map drawing the
// "day" design set, whose floor reports are recorded.
class IndoorFrameTest : public GLTest {
protected:
    static constexpr const char* kEngineId = "indoor-frame";

    // Starts the kit around `centre` (on `dataPath` when given) and the map.
    void startMap(const qiv::LatLng& centre, const std::string& dataPath = "") {
        m_kit = std::make_unique<IndoorMapFixture>(centre, kWidth, kHeight, dataPath);
        ASSERT_EQ(m_kit->status(), 0) << m_kit->serverOutput();
        m_map = std::make_unique<tolkmaps::headless::MapSnapshot>(kEngineId, kWidth, kHeight);
        ASSERT_EQ(m_map->initialize("day"), 0);
        m_floors = std::make_unique<FloorReportRecorder>(kEngineId);
    }
    void TearDown() override {
        m_floors.reset();
        m_map.reset();
        m_kit.reset();
        GLTest::TearDown();
    }

    qiv::VeltarEngine& engine() { return m_map->engine(); }
    const std::vector<FloorReportRecorder::Report>& reports() const { return m_floors->reports(); }

    std::unique_ptr<IndoorMapFixture> m_kit;
    std::unique_ptr<tolkmaps::headless::MapSnapshot> m_map;
    std::unique_ptr<FloorReportRecorder> m_floors;
};

#endif

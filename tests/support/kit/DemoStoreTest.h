#ifndef TOLKMAPS_TESTS_DEMOSTORETEST_H
#define TOLKMAPS_TESTS_DEMOSTORETEST_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CacheController.h"
#include "GLTestContext.h"
#include "KitStart.h"
#include "ScratchDirectory.h"
#include "StoreService.h"

// Density of a 1x image; the design tables' sizes are pixels on a 326-dpi (2x) display.
inline constexpr int kOneXDpi = 160;
// How long a view may take to complete.
inline constexpr double kFrameSeconds = 120;

// A GL context and the kit started against the real service on the demo
// store, with a fresh disk cache. Skips when the store has not been made.
class DemoStoreTest : public GLTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDemoStore))
            GTEST_SKIP() << "no demo store at " << kDemoStore << " (scripts/demo-data makes it)";
        GLTest::SetUp();
        qiv::CacheController::clearMemory();
        m_service = std::make_unique<StoreService>(kDemoStore);
        ASSERT_EQ(KitStart::start(KitStart::against(*m_service, kOneXDpi), m_cache.path()), 0)
            << m_service->serverOutput();
    }
    void TearDown() override {
        m_service.reset();
        GLTest::TearDown();
    }

    ScratchDirectory m_cache;
    std::unique_ptr<StoreService> m_service;
};

#endif

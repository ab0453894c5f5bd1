#ifndef TOLKMAPS_TESTS_VIEW_MAPVIEWTEST_H
#define TOLKMAPS_TESTS_VIEW_MAPVIEWTEST_H

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DemoStoreTest.h"
#include "DesignColours.h"
#include "QIVMapView.h"
#include "ViewKit.h"

// A real map view against the real service on the demo store, in a real
// window on the X display the tests run under (xvfb-run). One service and
// one kit start-up per test program: the kit keeps the service it started
// with, so the service lives until the program ends. Skips when the demo
// store has not been made.
class MapViewTest : public ::testing::Test {
protected:
    // How long a view may take to draw completely on a software renderer.
    static constexpr int kCompleteMs = 120000;
    // The window size tests draw at (points).
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A map view of `size` in a window of its own, shown.
    QIVMapView* showMap(const QIVCameraPosition& camera, QSize size = QSize(kWidth, kHeight));
    // Waits for the view's next complete frame; false on a timeout.
    static bool waitForComplete(QIVMapView* map, int timeoutMs = kCompleteMs);
    // The colour drawn where `coordinate` lies.
    static QColor colourAt(QIVMapView* map, const QGeoCoordinate& coordinate);
    // Whether red, green and blue of `seen` lie within `tolerance` of `expected`.
    static bool near(const QColor& seen, const QColor& expected, int tolerance = test_colors::kRounding);
    // The colour of area `category` at `level` in the shipped day set.
    static QColor dayArea(const char* category, int level);

    std::unique_ptr<QWidget> m_window;

private:
    static inline std::unique_ptr<ViewKit> s_kit;
};



inline void MapViewTest::SetUpTestSuite() {
    if (!s_kit && std::filesystem::exists(kDemoStore)) s_kit = std::make_unique<ViewKit>(kDemoStore);
}

inline void MapViewTest::SetUp() {
    if (!s_kit) GTEST_SKIP() << "no demo store at " << kDemoStore << " (scripts/demo-data makes it)";
    ASSERT_TRUE(std::getenv("DISPLAY")) << "view tests need an X display: run them under xvfb-run";
    s_kit->prepare();
    m_window = std::make_unique<QWidget>();
    new QVBoxLayout(m_window.get());
    m_window->layout()->setContentsMargins(0, 0, 0, 0);
}

inline void MapViewTest::TearDown() { m_window.reset(); }

inline QIVMapView* MapViewTest::showMap(const QIVCameraPosition& camera, QSize size) {
    auto* map = new QIVMapView(camera);
    map->setFixedSize(size);
    m_window->layout()->addWidget(map);
    m_window->show();
    // Input reaches the view only once its window is on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    return map;
}

inline bool MapViewTest::waitForComplete(QIVMapView* map, int timeoutMs) {
    QSignalSpy complete(map, &QIVMapView::frameComplete);
    return complete.wait(timeoutMs);
}

inline QColor MapViewTest::colourAt(QIVMapView* map, const QGeoCoordinate& coordinate) {
    const QImage image = map->grabFramebuffer();
    const QPointF point = map->pointForCoordinate(coordinate) * map->devicePixelRatioF();
    return image.pixelColor(point.toPoint());
}

inline bool MapViewTest::near(const QColor& seen, const QColor& expected, int tolerance) {
    const auto rgba = [](const QColor& colour) {
        return test_colors::Rgba{uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()),
                                 uint8_t(colour.alpha())};
    };
    return test_colors::nearColour(rgba(seen), rgba(expected), tolerance, test_colors::Channels::Rgb);
}

inline QColor MapViewTest::dayArea(const char* category, int level) {
    const test_colors::Rgba colour = DesignColours::area("day", category, level);
    return QColor(colour[0], colour[1], colour[2], colour[3]);
}

#endif

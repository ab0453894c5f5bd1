#ifndef TOLKMAPS_TESTS_VIEW_MAPVIEWTEST_H
#define TOLKMAPS_TESTS_VIEW_MAPVIEWTEST_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../Engine/DemoStoreTest.h"
#include "../tools/render/StoreService.h"
#include "Initializer.h"
#include "QIVMapView.h"
#include "QIVServices.h"
#include "ScratchDirectory.h"

// A real map view against the real service on the demo store, in a real
// window on the X display the tests run under (xvfb-run). One service and
// one kit start-up per test program run; skips when the demo store has not
// been made.
class MapViewTest : public ::testing::Test {
protected:
    // How long a view may take to draw completely on a software renderer.
    static constexpr int kCompleteMs = 120000;
    // The window size tests draw at (points).
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A map view of `size` in a window of its own, shown.
    QIVMapView* showMap(const QIVCameraPosition& camera, QSize size = QSize(kWidth, kHeight));
    // Waits for the view's next complete frame; false on a timeout.
    static bool waitForComplete(QIVMapView* map, int timeoutMs = kCompleteMs);
    // The colour drawn where `coordinate` lies.
    static QColor colourAt(QIVMapView* map, const QGeoCoordinate& coordinate);
    static bool near(const QColor& seen, const QColor& expected, int tolerance = 2);

    std::unique_ptr<QWidget> m_window;

private:
    static inline std::unique_ptr<StoreService> s_service;
    static inline std::unique_ptr<ScratchDirectory> s_folder;
};


namespace view_test {

// The application every view test runs in; made once, on first use, so
// that listing the tests needs no display.
inline void ensureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "view-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace view_test

inline void MapViewTest::SetUpTestSuite() {
    if (!std::filesystem::exists(kDemoStore)) return;
    s_service = std::make_unique<StoreService>(kDemoStore);
    s_folder = std::make_unique<ScratchDirectory>();
}

inline void MapViewTest::TearDownTestSuite() {
    s_service.reset();
    s_folder.reset();
}

inline void MapViewTest::SetUp() {
    if (!s_service) GTEST_SKIP() << "no demo store at " << kDemoStore << " (scripts/demo-data makes it)";
    ASSERT_TRUE(std::getenv("DISPLAY")) << "view tests need an X display: run them under xvfb-run";
    view_test::ensureApplication();
    // The kit meets the service of this run; the first test starts it.
    qiv::Initializer::m_setting.configHost = s_service->host();
    const Account& account = s_service->account();
    QIVServices::provideConsumerKey(QString::fromStdString(account.consumerKey),
                                    QString::fromStdString(account.consumerSecret),
                                    QString::fromStdString(s_service->host()));
    QIVServices* services = QIVServices::sharedService();
    services->setCertificateAuthority(QString::fromStdString(s_service->caFile()));
    services->setCacheDirectory(QString::fromStdString(s_folder->path() + "/cache"));
    services->setDataDirectory(QString::fromStdString(s_folder->path() + "/data"));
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
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

#endif

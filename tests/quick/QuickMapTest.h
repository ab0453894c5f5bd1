#ifndef TOLKMAPS_TESTS_QUICK_QUICKMAPTEST_H
#define TOLKMAPS_TESTS_QUICK_QUICKMAPTEST_H

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DemoStoreTest.h"
#include "DesignColours.h"
#include "QIVQuickMapView.h"
#include "ViewKit.h"

// The QML module's MapView in a real QQuickView on the X display the tests
// run under (xvfb-run), against the real service on the demo store. One
// service and one kit start-up per test program. Skips when the demo store
// has not been made.
class QuickMapTest : public ::testing::Test {
protected:
    // How long a map may take to draw completely on a software renderer.
    static constexpr int kCompleteMs = 120000;
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite() {
        if (s_kit || !std::filesystem::exists(kDemoStore)) return;
        QIVQuickMapView::useOpenGLES();
        s_kit = std::make_unique<ViewKit>(kDemoStore);
    }

    void SetUp() override {
        if (!s_kit) GTEST_SKIP() << "no demo store at " << kDemoStore << " (scripts/demo-data makes it)";
        ASSERT_TRUE(std::getenv("DISPLAY")) << "view tests need an X display: run them under xvfb-run";
        s_kit->prepare();
    }

    void TearDown() override { m_view.reset(); }

    // A window showing the QML `source` (its root a MapView), shown.
    QIVQuickMapView* showQml(const QByteArray& source) {
        m_view = std::make_unique<QQuickView>();
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(kWidth, kHeight);
        auto* component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(source, QUrl());
        QObject* root = component->create();
        EXPECT_TRUE(root) << component->errorString().toStdString();
        auto* map = qobject_cast<QIVQuickMapView*>(root);
        if (!map) return nullptr;
        m_view->setContent(QUrl(), component, map);
        m_view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        return map;
    }

    // A MapView starting at `camera`.
    QIVQuickMapView* showMap(const QIVCameraPosition& camera) {
        QIVQuickMapView* map = showQml("import TolkMaps\nMapView {}");
        if (map) map->setCamera(camera);
        return map;
    }

    static bool waitForComplete(QIVQuickMapView* map, int timeoutMs = kCompleteMs) {
        QSignalSpy complete(map, &QIVQuickMapView::frameComplete);
        return complete.wait(timeoutMs);
    }

    // The colour the window shows where `coordinate` lies.
    QColor colourAt(QIVQuickMapView* map, const QGeoCoordinate& coordinate) const {
        const QImage image = m_view->grabWindow();
        const QPointF point = map->pointForCoordinate(coordinate) * m_view->devicePixelRatio();
        return image.pixelColor(point.toPoint());
    }

    static bool near(const QColor& seen, const QColor& expected) {
        const auto rgba = [](const QColor& colour) {
            return test_colors::Rgba{uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()),
                                     uint8_t(colour.alpha())};
        };
        return test_colors::nearColour(rgba(seen), rgba(expected), test_colors::kRounding,
                                       test_colors::Channels::Rgb);
    }

    std::unique_ptr<QQuickView> m_view;

private:
    static inline std::unique_ptr<ViewKit> s_kit;
};

#endif

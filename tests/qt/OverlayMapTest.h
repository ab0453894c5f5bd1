#ifndef TOLKMAPS_TESTS_VIEW_OVERLAYMAPTEST_H
#define TOLKMAPS_TESTS_VIEW_OVERLAYMAPTEST_H

#include <QImage>
#include <QPointF>
#include <QTest>
#include <functional>

#include "MapViewTest.h"
#include "QIVMutablePath.h"
#include "QIVOverlay.h"
#include "UserDataController.h"
#include "VeltarEngine.h"

// A map view over open ocean for overlays, with places given as view
// points (dx, dy) from its centre.
class OverlayMapTest : public MapViewTest {
protected:
    // The sea the overlays are drawn over, at the map's level.
    static QColor ocean() { return dayArea("ocean", 6); }
    void SetUp() override {
        MapViewTest::SetUp();
        if (IsSkipped()) return;
        m_map = showMap(QIVCameraPosition::cameraWithLatitude(30, -40, 6), m_size);
        ASSERT_TRUE(waitForComplete(m_map)) << m_map->errorString().toStdString();
    }

    // The coordinate under a view point (dx, dy) from the centre.
    QGeoCoordinate at(double dx, double dy) const {
        return m_map->coordinateForPoints(QPointF(m_size.width() / 2.0 + dx, m_size.height() / 2.0 + dy));
    }
    QIVPath square(double dx, double dy, double half) const {
        QIVMutablePath path;
        for (const QPointF& corner : {QPointF(-half, -half), QPointF(half, -half), QPointF(half, half),
                                      QPointF(-half, half)}) {
            path.addCoordinate(at(dx + corner.x(), dy + corner.y()));
        }
        return path;
    }
    QColor seenAt(double dx, double dy) { return colourAt(m_map, at(dx, dy)); }
    // The colour of view point (dx, dy) in a grabbed frame: grabbing draws
    // the map again, so a test reading many points grabs once.
    QColor seenIn(const QImage& frame, double dx, double dy) const {
        const QPointF point = QPointF(m_size.width() / 2.0 + dx, m_size.height() / 2.0 + dy) * m_map->devicePixelRatioF();
        return frame.pixelColor(point.toPoint());
    }
    void click(double dx, double dy) {
        QTest::mouseClick(m_map, Qt::LeftButton, {}, QPoint(int(m_size.width() / 2.0 + dx), int(m_size.height() / 2.0 + dy)));
    }

    QSize m_size{kWidth, kHeight};
    QIVMapView* m_map = nullptr;
};

// Reaches the engine of the map it is put on, for the changes the overlay
// classes do not offer: an overlay of no kind of its own, whose protected
// engine access runs a change on its map's engine.
class EngineAccess : public QIVOverlay {
public:
    explicit EngineAccess(QIVMapView* map) { setMap(map); }
    void run(const std::function<void(qiv::UserDataController&)>& change) {
        updateEngine([&change](qiv::VeltarEngine& engine) { change(engine.getUserDataController()); });
    }

private:
    void addToEngine(qiv::VeltarEngine&) override {}
    void removeFromEngine(qiv::VeltarEngine&) override {}
};

#endif

// The view layer's offline regions after the kit's start-up against the real
// map service: progress and state arrive as signals on the GUI thread.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include "KitStart.h"
#include "MapServiceFixture.h"
#include "QIVOfflineRegions.h"
#include "ScratchDirectory.h"
#include "WaitFor.h"

namespace {

class QIVOfflineRegionsIntegrationTest : public ::testing::Test {
protected:
    // Creates one QCoreApplication for the whole process unless one already exists; argc and argv
    // are static because QCoreApplication keeps referring to them for as long as it lives, and the
    // application object stays alive until the process ends.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "tolkmaps-offline";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        // Starts the kit against the fixture's map service, with its tile cache in the scratch
        // folder; any result other than 0 stops the test before it touches the view layer.
        ASSERT_EQ(0, KitStart::start(KitStart::against(m_service, 160), m_cache.path()));
    }
    // Waits for `done`, delivering the queued reports meanwhile.
    static bool settles(const std::function<bool()>& done) {
        // The predicate pumps the event loop itself, so reports queued for the GUI thread reach
        // the spies while waitFor polls; without processEvents the region would never be seen as
        // done.
        return waitFor([&] {
            QCoreApplication::processEvents();
            return done();
        });
    }

    MapServiceFixture m_service;
    ScratchDirectory m_cache;
    // The two level-2 tiles north-east of (0, 0), which the sample store holds.
    const QIVCoordinateBounds m_northEast{QGeoCoordinate(1, 1), QGeoCoordinate(60, 100)};
};

}  // namespace

TEST_F(QIVOfflineRegionsIntegrationTest, ProgressAndStateArriveOnTheGuiThreadUntilDone) {
    QIVOfflineRegions regions;
    ASSERT_TRUE(regions.isReady());
    // Levels 2 to 2 over the north-east box count the two stored tiles, and a default-constructed
    // box counts none.
    EXPECT_EQ(2u, regions.estimateTiles(m_northEast, 2, 2));
    EXPECT_EQ(0u, regions.estimateTiles(QIVCoordinateBounds(), 2, 2));

    QSignalSpy progress(&regions, &QIVOfflineRegions::regionProgress);
    QSignalSpy states(&regions, &QIVOfflineRegions::regionStateChanged);
    QSignalSpy listed(&regions, &QIVOfflineRegions::regionsChanged);
    QThread* const gui = QThread::currentThread();
    QThread* reportedOn = nullptr;
    // With regions as the context object, the lambda runs in the thread regions lives in, so
    // reportedOn records where regionProgress was delivered.
    QObject::connect(&regions, &QIVOfflineRegions::regionProgress, &regions,
                     [&] { reportedOn = QThread::currentThread(); });

    const qint64 id = regions.saveRegion("north-east", m_northEast, 2, 2, "night");
    ASSERT_GT(id, 0) << regions.lastError().toStdString();
    // The list change is checked straight after saveRegion without pumping events, so
    // regionsChanged must be emitted before saveRegion returns.
    EXPECT_EQ(1, listed.count());
    EXPECT_EQ(QList<qint64>{id}, regions.regionIds());
    ASSERT_TRUE(settles([&] { return regions.region(id).value("state") == "done"; }));

    EXPECT_EQ(gui, reportedOn);
    quint64 previous = 0;
    // Each progress report carries the region id first and the tiles done second; the count may
    // repeat but never falls, and its last value, 2, must match the estimate.
    for (const QList<QVariant>& report : progress) {
        EXPECT_EQ(id, report[0].toLongLong());
        EXPECT_LE(previous, report[1].toULongLong());
        previous = report[1].toULongLong();
    }
    EXPECT_EQ(2u, previous);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ("done", states.last()[1].toString());
    EXPECT_EQ(regions.tilesTotal(), regions.tilesDone());
    EXPECT_GT(regions.bytes(), 0u);
    EXPECT_EQ(0, regions.downloading());
    const QVariantMap saved = regions.region(id);
    EXPECT_EQ("north-east", saved.value("name").toString());
    EXPECT_EQ("night", saved.value("designName").toString());
    EXPECT_EQ(m_northEast, saved.value("bounds").value<QIVCoordinateBounds>());

    // Removal emits regionsChanged once more, taking the count from 1 to 2, and the removed id's
    // map then comes back empty.
    EXPECT_TRUE(regions.remove(id));
    EXPECT_EQ(2, listed.count());
    EXPECT_TRUE(regions.regionIds().isEmpty());
    EXPECT_TRUE(regions.region(id).isEmpty());
}

TEST_F(QIVOfflineRegionsIntegrationTest, RefusedRegionsSayWhy) {
    QIVOfflineRegions regions;
    QSignalSpy errors(&regions, &QIVOfflineRegions::errorOccurred);
    // A budget of 1 is what makes the first case fail for its budget; the other two fail on an
    // invalid box and on a minimum level above the maximum.
    regions.setDiskBudget(1);
    EXPECT_EQ(1u, regions.diskBudget());

    struct Case {
        const char* what;
        QIVCoordinateBounds bounds;
        int minLevel;
        int maxLevel;
        const char* reason;
    };
    const Case cases[] = {
        {"over the budget", m_northEast, 2, 2, "budget"},
        {"invalid box", QIVCoordinateBounds(), 2, 2, "valid"},
        {"levels downwards", m_northEast, 5, 4, "levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refusal returns -1, names its reason in lastError and emits errorOccurred with -1
        // in place of a region id.
        EXPECT_EQ(-1, regions.saveRegion("refused", c.bounds, c.minLevel, c.maxLevel));
        EXPECT_TRUE(regions.lastError().contains(c.reason)) << regions.lastError().toStdString();
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(-1, errors.last()[0].toLongLong());
    }
    EXPECT_TRUE(regions.regionIds().isEmpty());
}

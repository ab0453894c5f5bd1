// The floor picker of a real map view in a real window: its rows at level 17
// over a building with floors, the default floor chosen first, a row choosing
// its floor, the floor signal once per change, and the picker gone below 17.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "DemoStoreTest.h"
#include "IndoorFloorListView.h"
#include "IndoorMapFixture.h"
#include "Initializer.h"
#include "QIVMapView.h"
#include "QIVUISettings.h"
#include "ScratchDirectory.h"
#include "TouchDriver.h"
#include "ViewKit.h"

namespace {

const QGeoCoordinate kPostOffice(37.8005, -122.2744);
constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Every wait in the suite, for readiness, a signal or a visibility change, is bounded by this
// 120000 ms, so a slow software renderer does not fail a test but a real hang still ends it.
constexpr int kWaitMs = 120000;

// A view kit on the demo store when it is there, else on a store of land
// tiles around the building; the building's detail files are written into
// the data folder of the kit that is running.
class IndoorPickerViewTest : public ::testing::Test {
protected:
    // Runs once per suite, and the s_kit check makes any further call a no-op; the kit stays up
    // for every test while each test gets a fresh window. The demo store is preferred when its
    // file exists, otherwise a tile store around kPostOffice is written into the scratch folder,
    // using the same width and height as the view so the tiles cover it.
    static void SetUpTestSuite() {
        if (s_kit) return;
        if (std::filesystem::exists(kDemoStore)) {
            s_kit = std::make_unique<ViewKit>(kDemoStore);
            return;
        }
        const std::string store = s_folder.file("tiles.sqlite");
        IndoorMapFixture::writeStore(qiv::LatLng(kPostOffice.latitude(), kPostOffice.longitude()), kWidth, kHeight,
                                     store);
        s_kit = std::make_unique<ViewKit>(store);
    }

    // Fails at once without an X display, before any widget is built. The map starts at zoom 16,
    // below the level where the picker appears, so each test decides when level 17 is reached. The
    // building's detail files are written only after the map reports ready and before any test
    // zooms in.
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "view tests need an X display: run them under xvfb-run";
        s_kit->prepare();
        m_window = std::make_unique<QWidget>();
        // The layout is parented to the window and the map joins it, so the window owns the map;
        // resetting m_window in TearDown deletes both, and m_map is only a non-owning pointer.
        new QVBoxLayout(m_window.get());
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        // Target, zoom 16, bearing 0, viewing angle 0.
        m_map = new QIVMapView(QIVCameraPosition(kPostOffice, 16, 0, 0));
        m_map->setFixedSize(kWidth, kHeight);
        m_window->layout()->addWidget(m_map);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_map->isReady(); }, kWaitMs));
        writeBuilding();
    }
    void TearDown() override { m_window.reset(); }

    // The buildings' detail files under the running kit's data path (the
    // kit reads them when it first shows a level-17 tile).
    static void writeBuilding() {
        IndoorMapFixture::writeDetail(qiv::LatLng(kPostOffice.latitude(), kPostOffice.longitude()), kWidth, kHeight,
                                      qiv::Initializer::m_setting.dataPath);
    }
    // findChild searches the map's children recursively and returns the picker even while it is
    // hidden; the tests dereference the result without a null check, so the map must always create
    // one.
    IndoorFloorListView* picker() const { return m_map->findChild<IndoorFloorListView*>(); }
    // Rows in display order, top first.
    QStringList rowTexts() const {
        QStringList texts;
        for (int row = 0; row < picker()->count(); ++row) texts << picker()->item(row)->text();
        return texts;
    }
    void zoomTo(float zoom) { m_map->moveCamera(QIVCameraUpdate::zoomTo(zoom)); }

    std::unique_ptr<QWidget> m_window;
    QIVMapView* m_map = nullptr;

private:
    static inline ScratchDirectory s_folder;
    static inline std::unique_ptr<ViewKit> s_kit;
};

// The spy is made before zooming in so that it catches the first report. Its arguments are the
// floor list, ascending, and the chosen floor. The rows come out in reverse order, 40 as "4F" down
// to -10 as "B1F", so the default floor 10 ("1F") is the fourth row. The height is five rows plus
// the frame at top and bottom.
TEST_F(IndoorPickerViewTest, AtLevel17ThePickerListsTheFloorsWithTheDefaultChosen) {
    QSignalSpy floors(m_map, &QIVMapView::floorLevelChanged);
    EXPECT_FALSE(picker()->isVisible()) << "no building is focused at 16";
    zoomTo(17);
    ASSERT_TRUE(floors.wait(kWaitMs));
    EXPECT_EQ(floors.at(0).at(0).value<QList<int>>(), (QList<int>{-10, 10, 20, 30, 40}));
    EXPECT_EQ(floors.at(0).at(1).toInt(), 10);
    ASSERT_TRUE(picker()->isVisible());
    EXPECT_EQ(rowTexts(), (QStringList{"4F", "3F", "2F", "1F", "B1F"})) << "the highest floor on top";
    EXPECT_EQ(picker()->currentRow(), picker()->rowOf(10));
    EXPECT_EQ(picker()->height(), 5 * IndoorFloorListView::kRowHeight + 2 * picker()->frameWidth());
    EXPECT_TRUE(m_map->rect().contains(picker()->geometry())) << "on the map";
    EXPECT_EQ(m_map->floors(), (QList<int>{-10, 10, 20, 30, 40}));
    EXPECT_EQ(m_map->selectedFloor(), 10);
}

TEST_F(IndoorPickerViewTest, ChoosingARowSelectsItsFloorAndSignalsOnce) {
    zoomTo(17);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    // Both spies start after the picker is already visible, so they record only what the click
    // causes.
    QSignalSpy floors(m_map, &QIVMapView::floorLevelChanged);
    QSignalSpy drawn(m_map, &QIVMapView::frameDrawn);
    // visualItemRect is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list widget itself.
    const QRect basement = picker()->visualItemRect(picker()->item(picker()->rowOf(-10)));
    QTest::mouseClick(picker()->viewport(), Qt::LeftButton, {}, basement.center());
    ASSERT_TRUE(floors.wait(kWaitMs));
    EXPECT_FALSE(drawn.isEmpty()) << "choosing a floor draws the map again";
    EXPECT_EQ(floors.at(0).at(1).toInt(), -10);
    EXPECT_EQ(m_map->selectedFloor(), -10);
    EXPECT_EQ(picker()->currentRow(), picker()->rowOf(-10));
    // More frames bring no further report.
    m_map->update();
    // After half a second of redrawing the count must still be one: the signal follows a change of
    // floor, not each frame.
    QTest::qWait(500);
    EXPECT_EQ(floors.size(), 1);
}

// Touches reach the picker, not the map under it: a finger's drag scrolls
// the rows with it and a tap on a row chooses that floor.
TEST_F(IndoorPickerViewTest, AFingerScrollsTheRowsAndATapChoosesAFloorWithoutMovingTheMap) {
    zoomTo(17);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    QSignalSpy floors(m_map, &QIVMapView::floorLevelChanged);
    QSignalSpy mapTaps(m_map, &QIVMapView::didTapAtCoordinate);
    QSignalSpy moves(m_map, &QIVMapView::willMove);
    TouchDriver finger(picker()->viewport());

    const QRect basement = picker()->visualItemRect(picker()->item(picker()->rowOf(-10)));
    finger.tap({QPointF(basement.center())});
    ASSERT_TRUE(floors.wait(kWaitMs)) << "a tapped row chooses its floor";
    EXPECT_EQ(m_map->selectedFloor(), -10);

    // Nine floors: seven rows show, the rest scroll.
    const QList<int> nine{10, 20, 30, 40, 50, 60, 70, 80, 90};
    // Replaces the rows directly on the picker with nine floors, 90 current. Nine floors are more
    // than the seven rows shown, so the list can scroll. The scroll bar must start at 0 so that
    // the 50 point drag can be read straight off its value.
    picker()->setFloors(nine, 90);
    ASSERT_EQ(picker()->verticalScrollBar()->value(), 0);
    // The horizontal middle of the picker, five rows down, which lies inside the seven visible
    // rows, so the press lands on a row.
    const QPointF start(IndoorFloorListView::kWidth / 2.0, 5 * IndoorFloorListView::kRowHeight);
    finger.press({start});
    finger.moveTo({start - QPointF(0, 50)}, 5);
    finger.release();
    EXPECT_NEAR(picker()->verticalScrollBar()->value(), 50, 1) << "the rows moved with the finger";
    EXPECT_EQ(m_map->selectedFloor(), -10) << "a scroll chooses nothing";
    // willMove and didTapAtCoordinate stay silent, which shows that the touches were handled by
    // the picker's viewport and did not reach the map.
    EXPECT_EQ(moves.count(), 0) << "the map never moved";
    EXPECT_EQ(mapTaps.count(), 0) << "the map saw no tap";
}

TEST_F(IndoorPickerViewTest, LeavingLevel17OrTurningIndoorOffHidesThePicker) {
    zoomTo(17);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    QSignalSpy floors(m_map, &QIVMapView::floorLevelChanged);
    zoomTo(16);
    // Dropping to 16 is itself reported, with an empty floor list.
    ASSERT_TRUE(floors.wait(kWaitMs));
    EXPECT_TRUE(floors.at(0).at(0).value<QList<int>>().isEmpty());
    EXPECT_FALSE(picker()->isVisible());

    zoomTo(17);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    m_map->settings()->setIndoorEnabled(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !picker()->isVisible(); }, kWaitMs));
    m_map->settings()->setIndoorEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    m_map->settings()->setIndoorPicker(false);
    // Unlike the other switches, this one is checked without waiting: the picker must be hidden at
    // once.
    EXPECT_FALSE(picker()->isVisible()) << "the application hides the picker";
}

TEST_F(IndoorPickerViewTest, ThePickerShowsTwoToSevenRowsAndScrollsBeyond) {
    // The picker is driven directly at level 16 while it is hidden, with no building involved.
    // Expected heights: one floor still takes two rows (the minimum), two floors take two, three
    // take three, and nine are capped at seven rows.
    IndoorFloorListView* list = picker();
    const struct {
        QList<int> floors;
        int rowsShown;
    } cases[] = {{{10}, 2}, {{10, 20}, 2}, {{-10, 10, 20}, 3}, {{10, 20, 30, 40, 50, 60, 70, 80, 90}, 7}};
    for (const auto& c : cases) {
        list->setFloors(c.floors, c.floors.front());
        EXPECT_EQ(list->height(), c.rowsShown * IndoorFloorListView::kRowHeight + 2 * list->frameWidth())
            << c.floors.size() << " floors";
        EXPECT_EQ(list->currentRow(), list->rowOf(c.floors.front()));
    }
}

// West Oakland's main post office in the demo data: five floors from the
// tiler's detail files, copied into the running kit's data folder.
TEST_F(IndoorPickerViewTest, TheDemoPostOfficeListsItsFiveFloorsAndARowChoosesOne) {
    // The demo tiler's detail folder sits next to the demo store. Only files whose names start
    // with the prefix are copied, using the rfind(..., 0) == 0 starts-with idiom;
    // overwrite_existing keeps a second run in the same data folder from failing.
    const std::filesystem::path demoDetail = std::filesystem::path(kDemoStore).parent_path() / "detail";
    if (!std::filesystem::exists(demoDetail)) GTEST_SKIP() << "no indoor detail files in " << demoDetail;
    const std::filesystem::path detail = std::filesystem::path(qiv::Initializer::m_setting.dataPath) / "detail";
    std::filesystem::create_directories(detail);
    for (const auto& file : std::filesystem::directory_iterator(demoDetail)) {
        // The post office's level-17 tiles.
        if (file.path().filename().string().rfind("2012320300", 0) == 0)
            std::filesystem::copy_file(file.path(), detail / file.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    QSignalSpy floors(m_map, &QIVMapView::floorLevelChanged);
    // A different point from kPostOffice, where the demo data holds the building, at level 17.
    m_map->moveCamera(QIVCameraUpdate::setTarget(QGeoCoordinate(37.80524, -122.30068), 17));
    ASSERT_TRUE(floors.wait(kWaitMs));
    EXPECT_EQ(floors.at(0).at(0).value<QList<int>>(), (QList<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(floors.at(0).at(1).toInt(), 10) << "the ground floor first";
    ASSERT_TRUE(QTest::qWaitFor([this] { return picker()->isVisible(); }, kWaitMs));
    EXPECT_EQ(rowTexts(), (QStringList{"5F", "4F", "3F", "2F", "1F"}));

    const QRect third = picker()->visualItemRect(picker()->item(picker()->rowOf(30)));
    QTest::mouseClick(picker()->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_TRUE(floors.wait(kWaitMs));
    // last() and not at(0): the spy still holds the first report, of the default floor 10.
    EXPECT_EQ(floors.last().at(1).toInt(), 30);
    EXPECT_EQ(m_map->selectedFloor(), 30);
}

}  // namespace

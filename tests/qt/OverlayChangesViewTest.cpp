// Every change the map's objects take, made after they are drawn through
// the overlay classes (or the engine where they offer none), shows in the
// frame drawn next; and removing everything leaves the sea. The cases share
// two complete frames: each draws in a cell of its own.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "OverlayMapTest.h"
#include "QIVCircle.h"
#include "QIVGroundOverlay.h"
#include "QIVLabel.h"
#include "QIVPolygon.h"
#include "QIVPolyline.h"

namespace {

// A solid image of one colour, so any point the overlay covers reads that colour whichever part of
// the image lands there.
QImage filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A colour expected at a point of a cell before and after its change.
struct Probe {
    QPointF point;
    QColor before;
    QColor after;
};

class OverlayChangesViewTest : public OverlayMapTest {
protected:
    // Four columns of 160 by 120 points tile the 640 by 480 view exactly (4 × 160 = 640, 4 × 120 =
    // 480), so four rows give the sixteen cells the test body allows.
    static constexpr int kColumns = 4;
    static constexpr double kCellWidth = 160;
    static constexpr double kCellHeight = 120;

    // Set in the constructor because gtest runs it before SetUp, which opens the map at m_size;
    // the cell grid is laid out for this size.
    OverlayChangesViewTest() { m_size = QSize(640, 480); }

    // A case's place on the map: a cell of the view, and what it puts there.
    class Cell {
    public:
        // Holds a reference to the test, so a cell is usable only while the fixture lives; every
        // offset it takes is from its own centre, which is itself an offset from the view's
        // centre.
        Cell(OverlayChangesViewTest& test, QPointF centre) : m_test(test), m_centre(centre) {}
        // Example: the cell at index 0 has centre (-240, -180), so at(40, 0) is the coordinate
        // under view offset (-200, -180), the point (120, 60) of the 640 by 480 view.
        QGeoCoordinate at(double dx, double dy) const { return m_test.at(m_centre.x() + dx, m_centre.y() + dy); }
        QIVPath square(double dx, double dy, double half) const {
            return m_test.square(m_centre.x() + dx, m_centre.y() + dy, half);
        }
        // A level line from -half to half through the cell's centre.
        QIVPath across(double half) const {
            QIVMutablePath path;
            path.addCoordinate(at(-half, 0));
            path.addCoordinate(at(half, 0));
            return path;
        }
        // View y grows downward, so the first corner is the square's lower left on screen and the
        // second its upper right.
        QIVCoordinateBounds box(double dx, double dy, double half) const {
            return QIVCoordinateBounds(at(dx - half, dy + half), at(dx + half, dy - half));
        }
        // Puts `overlay` on the map; the test keeps it.
        template <class Overlay>
        Overlay* put(Overlay* overlay) {
            overlay->setMap(m_test.m_map);
            m_test.m_kept.emplace_back(overlay);
            return overlay;
        }
        // Goes through m_engine, which the test body must create before any setUp or change calls
        // this.
        qiv::UserDataController& engine() { return m_test.engineObjects(); }
        double zoom() const { return m_test.m_map->camera().zoom(); }

    private:
        OverlayChangesViewTest& m_test;
        QPointF m_centre;
    };

    // One change: puts its objects into its cell and answers the change.
    struct Case {
        const char* what;
        std::function<std::function<void()>(Cell&)> setUp;
        std::vector<Probe> probes;
    };

    // Fills the grid row by row. Example: index 5 lies in column 1, row 1, so its centre is (-320
    // + 160 × 1.5, -240 + 120 × 1.5) = (-80, -60) from the view's centre.
    QPointF cellCentre(size_t index) const {
        return QPointF(-m_size.width() / 2.0 + kCellWidth * (double(index % kColumns) + 0.5),
                       -m_size.height() / 2.0 + kCellHeight * (double(index / kColumns) + 0.5));
    }
    // The reference is the controller that run hands to its callback; the pointer is set only if
    // that callback has been called by the time run returns.
    qiv::UserDataController& engineObjects() {
        qiv::UserDataController* objects = nullptr;
        m_engine->run([&objects](qiv::UserDataController& controller) { objects = &controller; });
        return *objects;
    }
    // Checks every case's probes in one grabbed frame, `after` its change or before.
    void expectProbes(const std::vector<Case>& cases, bool after) {
        const QImage frame = m_map->grabFramebuffer();
        for (size_t index = 0; index < cases.size(); ++index) {
            for (const Probe& probe : cases[index].probes) {
                // A probe's point is relative to its own cell, so the same probe list holds
                // whichever index its case has.
                const QPointF point = cellCentre(index) + probe.point;
                const QColor seen = seenIn(frame, point.x(), point.y());
                const QColor expected = after ? probe.after : probe.before;
                EXPECT_TRUE(near(seen, expected, 3))
                    << cases[index].what << (after ? ", after" : ", before") << " at (" << probe.point.x() << ", "
                    << probe.point.y() << "): seen " << seen.name().toStdString() << ", expected "
                    << expected.name().toStdString();
            }
        }
    }

    // Declared before m_engine, so m_engine is destroyed first and the kept overlays after it.
    std::vector<std::unique_ptr<QIVOverlay>> m_kept;
    std::unique_ptr<EngineAccess> m_engine;
};

}  // namespace

TEST_F(OverlayChangesViewTest, EachChangeShowsInTheNextFrameAndRemovingAllLeavesTheSea) {
    // Made first: Cell::engine and the final removeAll both go through it.
    m_engine = std::make_unique<EngineAccess>(m_map);
    const QColor sea = ocean();
    const std::vector<Case> cases = {
        {"label text",
         [](Cell& cell) {
             auto* label = cell.put(QIVLabel::textWithText("I", cell.at(0, 0)));
             label->setTextSize(40);
             label->setTextColor(Qt::white);
             label->setBackgroundColor(Qt::red);
             // Twenty points of padding on each side make the red plate, so the probes read the
             // plate's colour rather than the white text.
             label->setBackgroundPadding(QPointF(20, 20));
             label->setForce(true);
             return [label] { label->setText("IIIIIIIIIIII"); };
         },
         // The plate stands below the anchor, the text on it; the probes
         // lie in its side padding once the text is long.
         {{{26, 13}, sea, Qt::red}, {{-26, 13}, sea, Qt::red}}},
        {"label icon",
         [](Cell& cell) {
             auto* label = cell.put(QIVLabel::textWithText("", cell.at(0, 0)));
             label->setIcons({filled(40, 40, Qt::red)});
             label->setForce(true);
             return [label] { label->setIcons({filled(40, 40, Qt::blue)}); };
         },
         {{{0, 0}, Qt::red, Qt::blue}}},
        {"label position",
         [](Cell& cell) {
             auto* label = cell.put(QIVLabel::textWithText("", cell.at(-40, 0)));
             label->setIcons({filled(40, 40, Qt::red)});
             label->setForce(true);
             // Moves the anchor 80 points to the right, so the icon leaves (-40, 0) for (40, 0);
             // the captured cell reference holds because the cells vector no longer grows once
             // setUp runs.
             return [label, &cell] { label->setAnchor(cell.at(40, 0)); };
         },
         {{{-40, 0}, Qt::red, sea}, {{40, 0}, sea, Qt::red}}},
        {"ground overlay bearing",
         [](Cell& cell) {
             // The bounds span 100 points across and 16 down; turned 90 degrees the image stands
             // 16 across and 100 down, so (40, 0) turns to sea, (0, 40) to yellow and the centre
             // stays covered.
             auto* overlay = cell.put(QIVGroundOverlay::groundOverlayWithBounds(
                 QIVCoordinateBounds(cell.at(-50, 8), cell.at(50, -8)), filled(10, 2, Qt::yellow)));
             return [overlay] { overlay->setBearing(90); };
         },
         {{{0, 0}, Qt::yellow, Qt::yellow}, {{40, 0}, Qt::yellow, sea}, {{0, 40}, sea, Qt::yellow}}},
        {"line colour",
         [](Cell& cell) {
             auto* line = cell.put(QIVPolyline::polylineWithPath(cell.across(60)));
             line->setStrokeColor(Qt::red);
             return [line] { line->setStrokeColor(Qt::blue); };
         },
         {{{0, 0}, Qt::red, Qt::blue}}},
        {"line width",
         [](Cell& cell) {
             auto* line = cell.put(QIVPolyline::polylineWithPath(cell.across(60)));
             line->setStrokeColor(Qt::red);
             // The before probes 6 points above and below the line read sea, so the case needs the
             // default stroke narrower than 12 points; at 40 it covers both.
             return [line] { line->setStrokeWidth(40); };
         },
         {{{0, 0}, Qt::red, Qt::red}, {{0, 6}, sea, Qt::red}, {{0, -6}, sea, Qt::red}}},
        {"circle centre",
         [](Cell& cell) {
             // The radius is the metres between the cell centre and 20 points to its right, so the
             // circle is about 20 points in radius on screen; the change moves it 80 points to the
             // right.
             auto* circle = cell.put(QIVCircle::circleWithPosition(cell.at(-40, 0), cell.at(0, 0).distanceTo(cell.at(20, 0))));
             circle->setFillColor(Qt::blue);
             return [circle, &cell] { circle->setPosition(cell.at(40, 0)); };
         },
         {{{-40, 0}, Qt::blue, sea}, {{40, 0}, sea, Qt::blue}}},
        {"circle radius",
         [](Cell& cell) {
             // The radius grows from the metres of 10 points to those of 45, so the probes 30
             // points to the right and above turn from sea to blue.
             auto* circle = cell.put(QIVCircle::circleWithPosition(cell.at(0, 0), cell.at(0, 0).distanceTo(cell.at(10, 0))));
             circle->setFillColor(Qt::blue);
             return [circle, &cell] { circle->setRadius(cell.at(0, 0).distanceTo(cell.at(45, 0))); };
         },
         {{{0, 0}, Qt::blue, Qt::blue}, {{30, 0}, sea, Qt::blue}, {{0, -30}, sea, Qt::blue}}},
        {"ground overlay image",
         [](Cell& cell) {
             auto* overlay = cell.put(QIVGroundOverlay::groundOverlayWithBounds(cell.box(0, 0, 30), filled(4, 4, Qt::yellow)));
             // A larger image of another colour replaces the first; the probe at (-20, 20), near a
             // corner of the 30-point box, shows that the whole bounds take the new image, not
             // only the centre.
             return [overlay] { overlay->setIcon(filled(8, 8, Qt::magenta)); };
         },
         {{{0, 0}, Qt::yellow, Qt::magenta}, {{-20, 20}, Qt::yellow, Qt::magenta}}},
        {"ground overlay opacity",
         [](Cell& cell) {
             auto* overlay = cell.put(QIVGroundOverlay::groundOverlayWithBounds(cell.box(0, 0, 30), filled(4, 4, Qt::yellow)));
             // Opacity is set on the engine's controller, keyed by the overlay's objectID as a
             // std::string; at 0 the area shows the sea.
             return [overlay, &cell] { cell.engine().setUserOpacity(overlay->objectID().toStdString(), 0.0f); };
         },
         {{{0, 0}, Qt::yellow, sea}}},
        {"ground overlay anchor",
         [](Cell& cell) {
             // Put at the view's own zoom, the 60 by 20 image covers 60 by 20 points; with the
             // anchor at the middle of its left edge it lies from 0 to 60 right of the point, so
             // (45, 0) turns yellow and (-20, 0) sea.
             auto* overlay = cell.put(QIVGroundOverlay::groundOverlayWithPosition(
                 cell.at(0, 0), filled(60, 20, Qt::yellow), cell.zoom()));
             return [overlay] { overlay->setAnchor(QPointF(0, 0.5)); };
         },
         {{{-20, 0}, Qt::yellow, sea}, {{45, 0}, sea, Qt::yellow}}},
        {"ground overlay bounds",
         [](Cell& cell) {
             auto* overlay = cell.put(QIVGroundOverlay::groundOverlayWithBounds(cell.box(-40, 0, 20), filled(4, 4, Qt::yellow)));
             return [overlay, &cell] { overlay->setBounds(cell.box(40, 0, 20)); };
         },
         {{{-40, 0}, Qt::yellow, sea}, {{40, 0}, sea, Qt::yellow}}},
        {"refused polygon change",
         [](Cell& cell) {
             auto* area = cell.put(QIVPolygon::polygonWithPath(cell.square(0, 0, 30)));
             area->setFillColor(Qt::green);
             // The probe stays green in both frames, so a call the controller refuses leaves the
             // drawn polygon unchanged.
             return [area, &cell] {
                 EXPECT_FALSE(cell.engine().setUserPolygon(area->objectID().toStdString(), {1, 2, 3}, {}))
                     << "an odd coordinate list is refused";
             };
         },
         {{{0, 0}, Qt::green, Qt::green}}},
    };
    // More than sixteen cases would put cell centres below the view, where the probes would fall
    // outside the frame.
    ASSERT_LE(cases.size(), size_t(kColumns * 4));

    std::vector<Cell> cells;
    // Every cell is made before any setUp runs: the changes capture cells by reference, and
    // growing the vector during setUp would move them.
    for (size_t index = 0; index < cases.size(); ++index) cells.emplace_back(*this, cellCentre(index));
    std::vector<std::function<void()>> changes;
    for (size_t index = 0; index < cases.size(); ++index) changes.push_back(cases[index].setUp(cells[index]));
    ASSERT_TRUE(waitForComplete(m_map));
    expectProbes(cases, false);

    // All changes run before a single wait, so the one next frame has to show every one of them.
    for (const std::function<void()>& change : changes) change();
    ASSERT_TRUE(waitForComplete(m_map));
    expectProbes(cases, true);

    // Clears the engine's objects directly; the overlays themselves stay in m_kept until the
    // fixture is destroyed, yet every probe must read the sea.
    m_engine->run([](qiv::UserDataController& objects) { objects.removeAll(); });
    ASSERT_TRUE(waitForComplete(m_map));
    const QImage frame = m_map->grabFramebuffer();
    for (size_t index = 0; index < cases.size(); ++index) {
        for (const Probe& probe : cases[index].probes) {
            const QPointF point = cellCentre(index) + probe.point;
            EXPECT_TRUE(near(seenIn(frame, point.x(), point.y()), sea, 3)) << cases[index].what << " after removeAll";
        }
    }
}

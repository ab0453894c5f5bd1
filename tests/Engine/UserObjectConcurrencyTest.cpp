// The application's objects added, replaced and removed from two threads
// while the render thread draws frames and answers taps: between frames the
// render thread reads, under the lock frames draw under, what the next
// frame draws from, and every object there is whole (as built alone);
// nothing is left behind.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GLCircleObject.h"
#include "GLLinePolygonObject.h"
#include "GLPolygonObject.h"
#include "UserGroundOverlayObject.h"
#include "UserLabelObject.h"
#include "UserObjectMapTest.h"

namespace {

using qiv::UserDataController;
using qiv::UserObjectStore;

// The sizes of what a frame draws an object from: its vertices, texture or
// atlases. A half-built or half-changed object differs from a whole one.
using Shape = std::vector<size_t>;

Shape shapeOf(const qiv::GLLinePolygonObject& line) {
    return {line.getUserOriginalVertices().size()};
}
Shape shapeOf(const qiv::GLPolygonObject& polygon) {
    return {polygon.getUserOutline().size(), polygon.getUserTriangles().size(), polygon.getStrokeObjects().size()};
}
Shape shapeOf(const qiv::GLCircleObject& circle) { return {circle.getUserOriginalVertices().size()}; }
Shape shapeOf(const qiv::UserGroundOverlayObject& overlay) {
    const std::vector<unsigned char>* pixels = overlay.getPixels();
    return {size_t(overlay.getTextureWidth()), size_t(overlay.getTextureHeight()), pixels ? pixels->size() : 0,
            overlay.getRotatedOutline().size()};
}
Shape shapeOf(const qiv::UserLabelObject& label) {
    const auto* images = label.getIconImages();
    const auto* placements = label.getIconAtlasList();
    return {images ? images->size() : 0, placements ? placements->size() : 0};
}

// The shapes of every object of the store, by kind.
using Seen = std::map<std::string, std::vector<Shape>>;

template <class Kind>
void collect(const Kind& kind, const char* name, Seen& seen) {
    for (const auto& entry : kind) seen[name].push_back(shapeOf(*entry.second));
}

// What the next frame draws from, read under the lock frames draw under.
Seen seenBy(UserObjectStore& store) {
    Seen seen;
    store.withObjects([&seen](const UserObjectStore::Objects& objects) {
        collect(objects.polylines, "polyline", seen);
        collect(objects.polygons, "polygon", seen);
        collect(objects.circles, "circle", seen);
        collect(objects.groundOverlays, "ground overlay", seen);
        collect(objects.labels, "label", seen);
    });
    return seen;
}

// Objects each thread adds (and removes again); ids repeat across the two
// threads so that adds and removes of one id race.
const int kObjectsPerThread = 5000;
const int kIds = 40;

class UserObjectConcurrencyTest : public UserObjectMapTest {
protected:
    // Adds one object of the kind `n` picks under a shared id, then removes
    // an object of another kind.
    void churn(int thread) {
        for (int n = 0; n < kObjectsPerThread; ++n) {
            const std::string id = "object-" + std::to_string((n * 7 + thread) % kIds);
            addKind(id, n);
            removeKind(id, n + 2);
        }
    }
    void addKind(const std::string& id, int kind) {
        const UserDataController::Color colour{255, 0, 0, 128};
        const std::vector<double> square = squareAround(0, 0, 40);
        switch (kind % 5) {
        case 0: objects().addPolyline(id, colour, square, 4, 1, true); break;
        case 1: objects().addPolygon(id, square, {}, colour, 1, colour, 1, true); break;
        case 2: objects().addCircle(id, {square[0], square[1]}, 20, colour, colour, 2, 1, true); break;
        case 3: objects().addGroundOverlay(id, m_overlay, 1, true); break;
        default: objects().addLabel(id, m_label, 1, true); break;
        }
    }
    // The shape of each kind built alone, drawn once.
    std::map<std::string, Shape> wholeShapes() {
        for (int kind = 0; kind < 5; ++kind) addKind("whole", kind);
        engine().drawMap();
        std::map<std::string, Shape> whole;
        for (const auto& [kind, shapes] : seenBy(objects())) whole[kind] = shapes.front();
        for (int kind = 0; kind < 5; ++kind) removeKind("whole", kind);
        return whole;
    }
    void removeKind(const std::string& id, int kind) {
        switch (kind % 5) {
        case 0: objects().removePolyline(id); break;
        case 1: objects().removePolygon(id); break;
        case 2: objects().removeCircle(id); break;
        case 3: objects().removeGroundOverlay(id); break;
        default: objects().removeLabel(id); break;
        }
    }
    void SetUp() override {
        UserObjectMapTest::SetUp();
        const std::vector<double> corners = worldOf({offset(-20, 20), offset(20, -20)});
        m_overlay.bounds = {corners[0], corners[1], corners[2], corners[3]};
        m_overlay.width = 2;
        m_overlay.height = 2;
        m_overlay.pixels.assign(16, 200);
        m_label.position = {corners[0], corners[1]};
        m_label.icons = {UserDataController::Icon{4, 4, std::vector<unsigned char>(64, 255)}};
    }

    UserDataController::GroundOverlay m_overlay;
    UserDataController::Label m_label;
};

}  // namespace

TEST_F(UserObjectConcurrencyTest, TwoThreadsAddAndRemoveWhileFramesDrawWholeObjects) {
    const std::map<std::string, Shape> wholeShape = wholeShapes();
    ASSERT_EQ(wholeShape.size(), 5u);
    std::atomic<int> running{2};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 2; ++thread) {
        threads.emplace_back([this, thread, &running] {
            churn(thread);
            --running;
        });
    }
    int frames = 0;
    size_t objectsSeen = 0;
    int brokenFrames = 0;
    while (running > 0) {
        engine().drawMap();
        engine().getUserObjectID(kCentre, 10);
        const Seen seen = seenBy(objects());
        bool allWhole = true;
        for (const auto& [kind, shapes] : seen) {
            for (const Shape& shape : shapes) allWhole = allWhole && shape == wholeShape.at(kind);
            objectsSeen += shapes.size();
        }
        if (!allWhole) ++brokenFrames;
        ++frames;
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(frames, 0);
    EXPECT_GT(objectsSeen, 0u) << "the frames had objects to draw";
    EXPECT_EQ(brokenFrames, 0) << "of " << frames << " frames";

    for (int id = 0; id < kIds; ++id) {
        for (int kind = 0; kind < 5; ++kind) removeKind("object-" + std::to_string(id), kind);
    }
    EXPECT_TRUE(objects().getUserObjectID(worldOf({kCentre})[0], worldOf({kCentre})[1], 1e6).empty());
    engine().drawMap();
    EXPECT_TRUE(objects().takeRetired().empty()) << "the frame let go of every removed object";
    EXPECT_EQ(colourAt(kCentre), dayLand());
}

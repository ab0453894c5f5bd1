// The application's objects added, replaced and removed from two threads
// while the render thread draws frames and answers taps: every frame sees
// whole objects, and nothing is left behind.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "UserObjectMapTest.h"

namespace {

using qiv::UserDataController;

// Objects each thread adds (and removes again); ids repeat across the two
// threads so that adds and removes of one id race.
const int kObjectsPerThread = 5000;
const int kIds = 40;

class UserObjectConcurrencyTest : public UserObjectMapTest {
protected:
    // Adds one object of the kind `n` picks under a shared id, then removes
    // an object of another kind.
    void churn(int thread) {
        const UserDataController::Color colour{255, 0, 0, 128};
        const std::vector<double> square = squareAround(0, 0, 40);
        for (int n = 0; n < kObjectsPerThread; ++n) {
            const std::string id = "object-" + std::to_string((n * 7 + thread) % kIds);
            switch (n % 5) {
            case 0: objects().addPolyline(id, colour, square, 4, 1, true); break;
            case 1: objects().addPolygon(id, square, {}, colour, 1, colour, 1, true); break;
            case 2: objects().addCircle(id, {square[0], square[1]}, 20, colour, colour, 2, 1, true); break;
            case 3: objects().addGroundOverlay(id, m_overlay, 1, true); break;
            default: objects().addLabel(id, m_label, 1, true); break;
            }
            removeKind(id, n + 2);
        }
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

TEST_F(UserObjectConcurrencyTest, TwoThreadsAddAndRemoveWhileFramesDraw) {
    std::atomic<int> running{2};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 2; ++thread) {
        threads.emplace_back([this, thread, &running] {
            churn(thread);
            --running;
        });
    }
    int frames = 0;
    while (running > 0) {
        engine().drawMap();
        engine().getUserObjectID(kCentre, 10);
        ++frames;
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(frames, 0);

    for (int id = 0; id < kIds; ++id) {
        for (int kind = 0; kind < 5; ++kind) removeKind("object-" + std::to_string(id), kind);
    }
    EXPECT_TRUE(objects().getUserObjectID(worldOf({kCentre})[0], worldOf({kCentre})[1], 1e6).empty());
    engine().drawMap();
    EXPECT_TRUE(objects().takeRetired().empty()) << "the frame let go of every removed object";
    EXPECT_EQ(colourAt(kCentre), dayLand());
}

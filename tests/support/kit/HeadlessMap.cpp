/*
 * Drives one engine map headlessly. The constructor sizes the window, initialize loads a design
 * and the font, and placeCamera centres the target. drawUntilComplete then redraws until a frame
 * is no longer incomplete or time runs out, and missingTiles lists the visible keys that the
 * memory cache lacks.
 */
#include "HeadlessMap.h"

#include <chrono>
#include <thread>

#include "CacheController.h"

namespace {
// Pause between incomplete frames, so that the workers get the processor.
const std::chrono::milliseconds kFramePause(5);
}  // namespace

HeadlessMap::HeadlessMap(const std::string& engineId, int width, int height)
    : m_width(width), m_height(height), m_engine(engineId) {
    m_engine.setWindowSize(width, height);
}

int HeadlessMap::initialize(const std::string& designName, const std::string& fontPath) {
    m_engine.setFontPath({{"jpn", fontPath}});
    return m_engine.initializeMap(designName);
}

void HeadlessMap::placeCamera(const qiv::CameraPosition& position) {
    // The anchor is the window's centre, e.g. (256, 256) on a 512 x 512 map.
    m_engine.setPosition(position, 0, 0, qiv::Point(m_width / 2, m_height / 2));
}

HeadlessMap::Outcome HeadlessMap::drawUntilComplete(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::duration<double>(timeoutSeconds);
    Outcome outcome;
    do {
        // There is no pause before the first frame, so a map that is complete at once costs a
        // single draw.
        if (outcome.frames > 0) std::this_thread::sleep_for(kFramePause);
        outcome.status = m_engine.drawMap();
        ++outcome.frames;
    } while (outcome.status == qiv::VeltarEngine::kFrameIncomplete && Clock::now() - start < limit);
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return outcome;
}

std::vector<std::string> HeadlessMap::missingTiles(const std::string& serviceId) {
    std::vector<std::string> missing;
    for (const std::string& key : m_engine.getVisibleQuadKeys()) {
        // Looks only in the memory cache, keyed by the pair of service id and quad key.
        if (!qiv::CacheController::existMemory({serviceId, key})) missing.push_back(key);
    }
    return missing;
}

#ifndef TOLKMAPS_TESTS_HEADLESSMAP_H
#define TOLKMAPS_TESTS_HEADLESSMAP_H

#include <string>
#include <vector>

#include "CoordTypes.h"
#include "VeltarEngine.h"

// One map of the started kit drawing into the GL context that is current on
// the calling thread, for tests and benchmarks; the context must stay current
// for the object's life.
class HeadlessMap {
public:
    // The kit's label font as Debian installs it (fonts-noto-cjk).
    static constexpr const char* kLabelFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    // How drawing until complete went.
    struct Outcome {
        // The last frame's answer: 0 complete, 101 still missing, else the
        // engine's start-up or login status.
        int status = 0;
        int frames = 0;
        double seconds = 0.0;
    };

    // A map of `width` x `height` pixels.
    HeadlessMap(const std::string& engineId, int width, int height);

    // Prepares the map with a design set and the label font (language
    // "jpn"); the engine's status (0 ready).
    int initialize(const std::string& designName, const std::string& fontPath = kLabelFont);
    // Puts the camera's target in the middle of the map.
    void placeCamera(const qiv::CameraPosition& position);
    // Draws frames until one answers anything but 101, or until
    // `timeoutSeconds` have passed; the tile and label workers fill the
    // caches in between.
    Outcome drawUntilComplete(double timeoutSeconds);
    // The visible tiles that the memory cache does not hold for `serviceId`.
    std::vector<std::string> missingTiles(const std::string& serviceId);

    qiv::VeltarEngine& engine() { return m_engine; }

private:
    int m_width;
    int m_height;
    qiv::VeltarEngine m_engine;
};

#endif

/*
 * Runs the tool. run parses the options and picks a cache folder; render makes the GL surface,
 * starts the kit and checks the design name; draw prepares the snapshot, draws until the frame is
 * complete or time runs out, reads and stamps the pixels, and writes the PNG. Each failure prints
 * one line prefixed by complain to err and returns an ExitStatus. out receives only the usage text
 * or the summary of a written image.
 */
#include "RenderCommand.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AttributionStamp.h"
#include "DesignController.h"
#include "EngineStatusText.h"
#include "FileManager.h"
#include "HeadlessSurface.h"
#include "EngineStartup.h"
#include "Log.h"
#include "MapSnapshot.h"
#include "RenderOptions.h"
#include "TemporaryFolder.h"

namespace tolkmaps::render {

namespace {

const char* const kEngineId = "tolkmaps-render";
// Missing tiles named in the message; the rest are counted.
const size_t kMostNamedTiles = 16;

std::ostream& complain(std::ostream& err) { return err << "tolkmaps-render: "; }

// A snapshot has nothing behind it: soft line edges blended into the frame
// leave alpha below 255 there, which image viewers would show as holes.
void makeOpaque(std::vector<uint8_t>& rgba) {
    // Sets every fourth byte, starting at index 3, which is each pixel's alpha in RGBA order.
    for (size_t alpha = 3; alpha < rgba.size(); alpha += 4) rgba[alpha] = 255;
}

// Names at most `most` words, separated by commas, and counts the rest: 20 tiles with most 16
// gives 16 names followed by " and 4 more".
std::string joined(const std::vector<std::string>& words, size_t most) {
    std::string text;
    for (size_t i = 0; i < std::min(words.size(), most); ++i) text += (i ? ", " : "") + words[i];
    if (words.size() > most) text += " and " + std::to_string(words.size() - most) + " more";
    return text;
}

}  // namespace

int RenderCommand::run(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err) {
    RenderOptions options;
    try {
        // Only RenderUsageError is caught here; it maps to exit status 2.
        options = RenderOptions::parse(arguments, RenderOptions::processEnvironment);
    } catch (const RenderUsageError& error) {
        complain(err) << error.what() << "\n(tolkmaps-render --help lists the options)\n";
        return kUsage;
    }
    // --help prints the usage and succeeds without drawing.
    if (options.help) {
        out << RenderOptions::usage();
        return kComplete;
    }
    Log::chkConsole = options.verbose;
    // A given cache folder is used as it is. Otherwise a temporary one is made, and it stays in
    // scope until render returns.
    if (!options.kit.cacheDir.empty()) return render(options, options.kit.cacheDir, out, err);
    const TemporaryFolder cache("tolkmaps-render-cache");
    if (cache.path().empty()) {
        complain(err) << "cannot make a temporary cache folder (give one with --cache)\n";
        return kFailed;
    }
    return render(options, cache.path(), out, err);
}

int RenderCommand::render(const RenderOptions& options, const std::string& cacheDir,
                          std::ostream& out, std::ostream& err) {
    // The context must be current before the engine exists and until it is gone.
    headless::HeadlessSurface surface(options.imageWidth(), options.imageHeight());
    if (!surface.isValid()) {
        complain(err) << "no headless GL surface: " << surface.error() << "\n";
        return kFailed;
    }
    // The start-up options carry the cache folder chosen in run; any non-zero status is a start-up
    // failure.
    const int started = qiv::EngineStartup::start(options.startupOptions(cacheDir));
    if (started != 0) {
        complain(err) << "the kit did not start against the map service at "
                      << (options.kit.configHost.empty() ? "the built-in host" : options.kit.configHost)
                      << ": " << EngineStatusText::describe(started) << "\n";
        return kFailed;
    }
    // The design name is checked only after the kit has started.
    if (!knowsDesign(options.designName, err)) return kFailed;
    // Declared after surface, so it is destroyed first and the context is still current while the
    // engine goes away.
    headless::MapSnapshot snapshot(kEngineId, options.imageWidth(), options.imageHeight());
    return draw(options, surface, snapshot, out, err);
}

int RenderCommand::draw(const RenderOptions& options, headless::HeadlessSurface& surface,
                        headless::MapSnapshot& snapshot, std::ostream& out, std::ostream& err) {
    const int initialized = snapshot.initialize(options.designName, options.fontPath);
    if (initialized != 0) {
        complain(err) << "the map could not be prepared: "
                      << EngineStatusText::describe(initialized) << "\n";
        return kFailed;
    }
    snapshot.placeCamera(qiv::CameraPosition(qiv::LatLng(options.latitude, options.longitude),
                                             options.zoom, options.tilt, options.bearing));
    const headless::MapSnapshot::Outcome outcome = snapshot.drawUntilComplete(options.timeoutSeconds);
    // Both a complete and an incomplete frame produce an image; any other status ends the run
    // without one.
    const bool incomplete = outcome.status == qiv::VeltarEngine::kFrameIncomplete;
    if (outcome.status != qiv::VeltarEngine::kFrameComplete && !incomplete) {
        complain(err) << "drawing stopped: " << EngineStatusText::describe(outcome.status) << "\n";
        return kFailed;
    }
    // readPixels gives rows top down, which is the order the stamp and the PNG writer take.
    std::vector<uint8_t> pixels = surface.readPixels();
    // Opacity is set first; blend writes only colour channels, so stamped pixels keep alpha 255.
    makeOpaque(pixels);
    // The returned box is not used.
    AttributionStamp(options.fontPath, options.density())
        .draw(snapshot.engine().attribution(), pixels, options.imageWidth(), options.imageHeight());
    // savePixelsAsPng reports success as 1; any other value counts as a failure.
    if (qiv::FileManager::savePixelsAsPng(options.imageWidth(), options.imageHeight(), pixels.data(),
                                          options.outputPath) != 1) {
        complain(err) << "cannot write " << options.outputPath << "\n";
        return kFailed;
    }
    // The summary is printed for incomplete images too, before the incomplete warning.
    out << options.outputPath << " (" << options.imageWidth() << "x" << options.imageHeight() << " at "
        << options.density() << " dpi, "
        << outcome.frames << " frames in " << outcome.seconds << " s, " << surface.renderer()
        << ")\n";
    // An incomplete image is still written, but the run exits with status 3 after the missing
    // tiles are reported.
    if (!incomplete) return kComplete;
    complain(err) << options.outputPath << " is incomplete after " << options.timeoutSeconds
                  << " s: " << EngineStatusText::describe(outcome.status) << "\n";
    reportMissing(snapshot, err);
    return kIncomplete;
}

bool RenderCommand::knowsDesign(const std::string& designName, std::ostream& err) {
    const std::vector<std::string> designs = qiv::DesignController::getDesignFileList();
    if (std::find(designs.begin(), designs.end(), designName) != designs.end()) return true;
    // Passing the list's own size names every design, with no "and N more".
    complain(err) << "the service has no design set '" << designName << "'; it has: "
                  << (designs.empty() ? "none" : joined(designs, designs.size())) << "\n";
    return false;
}

void RenderCommand::reportMissing(headless::MapSnapshot& snapshot, std::ostream& err) {
    const std::vector<std::string> missing = snapshot.missingTiles();
    // No missing tiles while the frame is incomplete means that only label atlases were
    // outstanding.
    if (missing.empty()) {
        complain(err) << "every visible tile is in memory; label atlases were still missing\n";
        return;
    }
    complain(err) << "tiles still missing (" << missing.size()
                  << "): " << joined(missing, kMostNamedTiles) << "\n";
}

}  // namespace tolkmaps::render

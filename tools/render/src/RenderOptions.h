#ifndef TOLKMAPS_RENDER_RENDEROPTIONS_H
#define TOLKMAPS_RENDER_RENDEROPTIONS_H

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineStartup.h"
#include "MapSnapshot.h"

namespace tolkmaps::render {

// A command line the tool cannot run with; the message names the argument.
class RenderUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything tolkmaps-render is told: the camera, the image, the design set
// and how to start the kit. Service values the command line leaves out come
// from the environment (TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY,
// TOLKMAPS_CONSUMER_SECRET, TOLKMAPS_CA_FILE).
class RenderOptions {
public:
    // The kit's label font as Debian installs it (fonts-noto-cjk).
    static constexpr const char* kDefaultFontPath = headless::MapSnapshot::kLabelFont;

    // Reads a variable of the environment; empty when unset.
    using Environment = std::function<std::string(const std::string& name)>;

    // Camera target in degrees, fractional zoom level, tilt from vertical and
    // bearing clockwise from north in degrees.
    double latitude = 0.0;
    double longitude = 0.0;
    double zoom = 3.0;
    double tilt = 0.0;
    double bearing = 0.0;
    // Density of a 1x image; a scale of 2 draws at twice it.
    static constexpr int kDensityPerScale = 160;

    // View size in 1x pixels; the image is that times the scale.
    int width = 1024;
    int height = 768;
    // Image pixels per view pixel: 1 draws a 1x image at density 160, 2 a
    // 2x image (twice as wide and high, same map) at density 320.
    int scale = 1;
    std::string designName = "day";
    // Label font file (language "jpn").
    std::string fontPath = kDefaultFontPath;
    std::string outputPath;
    // Longest wait for a complete frame, in seconds.
    double timeoutSeconds = 60.0;

    // How the kit starts: the service, its account and certificate
    // authority, the tile source and data folder, the disk cache (empty: a
    // temporary folder removed when the tool ends), the application's design
    // folder and the proxy. The density comes from density().
    qiv::EngineStartup::Options kit;
    // Display density; 0: 160 times the scale. The design tables' widths
    // and sizes are pixels at 326, the density of a 2x display.
    int dpi = 0;
    // Engine log lines on standard output.
    bool verbose = false;
    bool help = false;

    int imageWidth() const { return width * scale; }
    int imageHeight() const { return height * scale; }
    // The display density the kit draws at.
    int density() const { return dpi > 0 ? dpi : kDensityPerScale * scale; }
    // The kit's start-up options at this density, with `cacheDir` as the disk cache.
    qiv::EngineStartup::Options startupOptions(const std::string& cacheDir) const;

    // Throws RenderUsageError for an unknown flag, a flag without its value,
    // a value out of range, an image larger than 8192 pixels a side or a
    // missing --out. With --help nothing else is
    // checked.
    static RenderOptions parse(const std::vector<std::string>& arguments,
                               const Environment& environment);
    // The process environment.
    static std::string processEnvironment(const std::string& name);
    static std::string usage();
};

}  // namespace tolkmaps::render

#endif

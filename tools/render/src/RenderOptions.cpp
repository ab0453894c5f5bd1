/*
 * Turns command-line arguments into RenderOptions and throws RenderUsageError with a message for
 * any bad input. parse builds a table that maps each flag to a setter bound to one field, applies
 * the arguments in order, then checks the combined values. It then fills four kit fields from the
 * environment when they were not given. The environment comes in as a function, so parse reads no
 * variables itself; run passes processEnvironment. startupOptions turns the result into the kit's
 * start-up options.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tolkmaps::render {

namespace {

// Longest image side in pixels, used both for --size and for the scaled image.
const int kLargestSide = 8192;

double toNumber(const std::string& flag, const std::string& value, double lowest,
                double highest) {
    size_t used = 0;
    // NAN is the starting value, so a failed parse also fails the range test.
    double number = NAN;
    try {
        // stod stops at the first character it cannot use; used counts the characters it consumed.
        number = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Rejects empty text, trailing characters ("3km" consumes 1 of 3), and anything outside the
    // range. The negated test also rejects NaN, which fails every comparison.
    if (value.empty() || used != value.size() || !(number >= lowest && number <= highest)) {
        std::ostringstream message;
        message << flag << " needs a number from " << lowest << " to " << highest << ", not '"
                << value << "'";
        throw RenderUsageError(message.str());
    }
    return number;
}

int toWholeNumber(const std::string& flag, const std::string& value, int lowest, int highest) {
    const double number = toNumber(flag, value, lowest, highest);
    // A value must parse as a number within the range and have no fraction: "2.0" gives 2, and
    // "2.5" is refused.
    if (number != std::floor(number)) {
        throw RenderUsageError(flag + " needs a whole number, not '" + value + "'");
    }
    return static_cast<int>(number);
}

// "WxH" in pixels.
void toSize(const std::string& flag, const std::string& value, int& width, int& height) {
    // Splits at the first 'x': "1024x768" gives 1024 and 768. "1024x768x2" fails because "768x2"
    // has trailing characters, and "x768" fails because the width is empty.
    const size_t cross = value.find('x');
    if (cross == std::string::npos) {
        throw RenderUsageError(flag + " needs WIDTHxHEIGHT, not '" + value + "'");
    }
    width = toWholeNumber(flag, value.substr(0, cross), 1, kLargestSide);
    height = toWholeNumber(flag, value.substr(cross + 1), 1, kLargestSide);
}

std::string orEnvironment(const std::string& given, const RenderOptions::Environment& environment,
                          const std::string& name) {
    // An empty value, whether never given or given as an empty argument, takes the variable's
    // value, which is itself empty when the variable is unset.
    return given.empty() ? environment(name) : given;
}

}  // namespace

RenderOptions RenderOptions::parse(const std::vector<std::string>& arguments,
                                   const Environment& environment) {
    RenderOptions options;
    using Setter = std::function<void(const std::string& flag, const std::string& value)>;
    // Each helper returns a setter that holds a reference to one field of options, so the table
    // must not outlive options; it is local to parse.
    auto text = [](std::string& field) {
        return [&field](const std::string&, const std::string& value) { field = value; };
    };
    auto number = [](double& field, double lowest, double highest) {
        return [&field, lowest, highest](const std::string& flag, const std::string& value) {
            field = toNumber(flag, value, lowest, highest);
        };
    };
    auto wholeNumber = [](int& field, int lowest, int highest) {
        return [&field, lowest, highest](const std::string& flag, const std::string& value) {
            field = toWholeNumber(flag, value, lowest, highest);
        };
    };
    // Each flag's range is set here, and a flag given twice keeps its last value.
    const std::map<std::string, Setter> setters{
        {"--lat", number(options.latitude, -90, 90)},
        {"--lng", number(options.longitude, -180, 180)},
        {"--zoom", number(options.zoom, 0, 22)},
        {"--tilt", number(options.tilt, 0, 90)},
        {"--bearing", number(options.bearing, -360, 360)},
        {"--size",
         [&options](const std::string& flag, const std::string& value) {
             toSize(flag, value, options.width, options.height);
         }},
        {"--design", text(options.designName)},
        {"--font", text(options.fontPath)},
        {"--out", text(options.outputPath)},
        {"--timeout", number(options.timeoutSeconds, 0.001, 86400)},
        {"--host", text(options.kit.configHost)},
        {"--auth-domain", text(options.kit.loginHost)},
        {"--key", text(options.kit.consumerKey)},
        {"--secret", text(options.kit.consumerSecret)},
        {"--ca", text(options.kit.caFile)},
        {"--mode", wholeNumber(options.kit.mode, 0, 1)},
        {"--data", text(options.kit.dataPath)},
        {"--cache", text(options.kit.cacheDir)},
        {"--design-dir", text(options.kit.userDesignPath)},
        {"--scale", wholeNumber(options.scale, 1, 4)},
        {"--dpi", wholeNumber(options.dpi, 1, 2000)},
        {"--proxy", text(options.kit.proxy)},
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // --help ends parsing at once and returns without the checks below, so it needs no --out.
        // Arguments before it are still applied and may throw first.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return options;
        }
        // --verbose is the only flag that takes no value.
        if (flag == "--verbose") {
            options.verbose = true;
            continue;
        }
        const auto setter = setters.find(flag);
        if (setter == setters.end()) throw RenderUsageError("unknown argument '" + flag + "'");
        if (i + 1 >= arguments.size()) throw RenderUsageError(flag + " needs a value");
        // The next argument is always taken as the value, even one that starts with "--".
        setter->second(flag, arguments[++i]);
    }
    // These checks run after every flag has been read, so flag order does not matter: --scale may
    // come before or after --size.
    if (options.outputPath.empty()) throw RenderUsageError("--out is required");
    if (std::max(options.imageWidth(), options.imageHeight()) > kLargestSide) {
        throw RenderUsageError("--size times --scale must stay within " + std::to_string(kLargestSide) +
                               " pixels a side");
    }
    // Mode 0 needs a data folder.
    if (options.kit.mode == 0 && options.kit.dataPath.empty()) {
        throw RenderUsageError("--mode 0 draws installed files and needs --data");
    }
    // Environment defaults are applied after validation and only to the configuration host, key,
    // secret and certificate authority file; a value given on the command line wins.
    options.kit.configHost = orEnvironment(options.kit.configHost, environment, "TOLKMAPS_CONFIG_HOST");
    options.kit.consumerKey = orEnvironment(options.kit.consumerKey, environment, "TOLKMAPS_CONSUMER_KEY");
    options.kit.consumerSecret =
        orEnvironment(options.kit.consumerSecret, environment, "TOLKMAPS_CONSUMER_SECRET");
    options.kit.caFile = orEnvironment(options.kit.caFile, environment, "TOLKMAPS_CA_FILE");
    return options;
}

std::string RenderOptions::processEnvironment(const std::string& name) {
    // An unset variable reads as an empty string.
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

std::string RenderOptions::usage() {
    return "usage: tolkmaps-render --out FILE.png [options]\n"
           "\n"
           "Starts the map kit against a map service, draws one view through the whole\n"
           "engine on a headless EGL surface until every tile and label is in, and\n"
           "writes it as a PNG.\n"
           "\n"
           "Camera and image:\n"
           "  --lat DEGREES         camera target latitude (default 0)\n"
           "  --lng DEGREES         camera target longitude (default 0)\n"
           "  --zoom LEVEL          fractional zoom level, 0 to 22 (default 3)\n"
           "  --tilt DEGREES        tilt from looking straight down, 0 to 90 (default 0)\n"
           "  --bearing DEGREES     bearing, clockwise from north (default 0)\n"
           "  --size WxH            view size in 1x pixels (default 1024x768)\n"
           "  --scale N             image pixels per view pixel, 1 to 4 (default 1): 2 writes\n"
           "                        a 2x image of the same map, twice as wide and high\n"
           "  --design NAME         design set (default day)\n"
           "  --font FILE           label font (default the Noto Sans CJK Bold of fonts-noto-cjk)\n"
           "  --out FILE.png        where the image goes (required)\n"
           "  --timeout SECONDS     longest wait for a complete frame (default 60)\n"
           "\n"
           "Map service:\n"
           "  --host HOST[:PORT]    configuration host (default $TOLKMAPS_CONFIG_HOST,\n"
           "                        else the kit's built-in localhost:8443)\n"
           "  --auth-domain HOST    host of the login request (default: the configuration host)\n"
           "  --key KEY             consumer key (default $TOLKMAPS_CONSUMER_KEY)\n"
           "  --secret SECRET       consumer secret (default $TOLKMAPS_CONSUMER_SECRET)\n"
           "  --ca FILE             certificate authority of the service (default $TOLKMAPS_CA_FILE)\n"
           "  --mode 0|1            1: tiles from the service (default); 0: installed files\n"
           "  --data DIR            installed data files (mode 0)\n"
           "  --cache DIR           disk cache, kept between runs (default: a temporary one)\n"
           "  --design-dir DIR      the application's own design tables\n"
           "  --dpi N               display density (default 160 times --scale); the design\n"
           "                        tables' widths and text sizes are pixels at 326\n"
           "  --proxy URL           proxy for every request\n"
           "  --verbose             engine log lines on standard output\n"
           "  --help                this text\n"
           "\n"
           "Exit status: 0 the image is complete; 1 no image (no GL surface, the kit did not\n"
           "start, the login failed, the file could not be written); 2 bad arguments; 3 the\n"
           "image was written but tiles or labels were still missing at the time limit.\n";
}

qiv::EngineStartup::Options RenderOptions::startupOptions(const std::string& cacheDir) const {
    // Copies the kit fields, replaces the cache folder with the one run chose (the temporary
    // folder when --cache was not given), and sets the density from density().
    qiv::EngineStartup::Options startup = kit;
    startup.cacheDir = cacheDir;
    startup.dpi = density();
    return startup;
}

}  // namespace tolkmaps::render

/*
 * Checks how RenderOptions::parse turns a command line and an environment lookup into options. It
 * covers the flags that map to fields, the defaults, and how the image size and density come from
 * --size, --scale and --dpi. It also covers service values read from the environment when no flag
 * gives them, --help, and refusals that name the bad argument. Each test hands parse its own
 * environment, built from a map by the helpers in the anonymous namespace.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RenderOptions.h"

using namespace tolkmaps::render;

namespace {

using Arguments = std::vector<std::string>;

// Wraps the map in a lookup function. The lambda captures the map by value, so the function stays
// usable after the caller's map is gone. A name that is not in the map gives an empty string.
RenderOptions::Environment environmentOf(const std::map<std::string, std::string>& variables) {
    return [variables](const std::string& name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

// Looks up nothing: every name gives an empty string. This is what parse uses when a test passes
// no environment.
const RenderOptions::Environment kNoEnvironment = environmentOf({});

RenderOptions parse(const Arguments& arguments,
                    const RenderOptions::Environment& environment = kNoEnvironment) {
    return RenderOptions::parse(arguments, environment);
}

}  // namespace

// Every flag at once. --mode 0 is given together with --data, because the refusal cases show that
// --mode 0 without --data is rejected.
TEST(RenderOptionsTest, ReadsTheCameraImageAndServiceFlags) {
    const RenderOptions options =
        parse({"--lat", "51.1922", "--lng", "-3.9083", "--zoom", "16.5", "--tilt", "45",
               "--bearing", "-30", "--size", "640x480", "--design", "night", "--font", "f.otf",
               "--out", "a.png",
               "--timeout", "2.5", "--host", "127.0.0.1:9443", "--auth-domain", "auth:1",
               "--key", "k", "--secret", "s", "--ca", "ca.pem", "--mode", "0", "--data", "/d",
               "--cache", "/c", "--design-dir", "/u", "--dpi", "320", "--proxy", "http://p:3",
               "--verbose"});
    EXPECT_DOUBLE_EQ(options.latitude, 51.1922);
    EXPECT_DOUBLE_EQ(options.longitude, -3.9083);
    EXPECT_DOUBLE_EQ(options.zoom, 16.5);
    EXPECT_DOUBLE_EQ(options.tilt, 45);
    EXPECT_DOUBLE_EQ(options.bearing, -30);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.designName, "night");
    EXPECT_EQ(options.fontPath, "f.otf");
    EXPECT_EQ(options.outputPath, "a.png");
    EXPECT_DOUBLE_EQ(options.timeoutSeconds, 2.5);
    // --host fills kit.configHost and --auth-domain fills kit.loginHost.
    EXPECT_EQ(options.kit.configHost, "127.0.0.1:9443");
    EXPECT_EQ(options.kit.loginHost, "auth:1");
    EXPECT_EQ(options.kit.consumerKey, "k");
    EXPECT_EQ(options.kit.consumerSecret, "s");
    EXPECT_EQ(options.kit.caFile, "ca.pem");
    EXPECT_EQ(options.kit.mode, 0);
    EXPECT_EQ(options.kit.dataPath, "/d");
    EXPECT_EQ(options.kit.cacheDir, "/c");
    EXPECT_EQ(options.kit.userDesignPath, "/u");
    EXPECT_EQ(options.dpi, 320);
    EXPECT_EQ(options.kit.proxy, "http://p:3");
    EXPECT_TRUE(options.verbose);
    // No --help was given, so help stays false even though every other flag was read.
    EXPECT_FALSE(options.help);
}

// Only --out is given, because the refusal cases show it is required. Everything else shows its
// default.
TEST(RenderOptionsTest, DefaultsDrawTheDaySetFromTheServiceAsA1xImage) {
    const RenderOptions options = parse({"--out", "a.png"});
    EXPECT_EQ(options.width, 1024);
    EXPECT_EQ(options.height, 768);
    EXPECT_EQ(options.imageWidth(), 1024);
    EXPECT_EQ(options.imageHeight(), 768);
    // The density at scale 1 is 160. The scale cases below show it grows by the scale factor.
    EXPECT_EQ(options.density(), 160);
    EXPECT_EQ(options.designName, "day");
    EXPECT_EQ(options.kit.mode, 1);
    EXPECT_GT(options.timeoutSeconds, 0);
    // The empty environment supplies no host, so configHost stays empty.
    EXPECT_TRUE(options.kit.configHost.empty()) << "the kit's built-in host stays";
    EXPECT_TRUE(options.kit.cacheDir.empty()) << "a temporary cache";
}

// The image is --size times --scale. The density is 160 times --scale unless --dpi gives it, and
// then --dpi wins while the scale still multiplies the image. For example, 640x480 with --scale 3
// gives 1920x1440 at 480, and with --scale 2 --dpi 326 it gives 1280x960 at 326.
TEST(RenderOptionsTest, ScaleMultipliesTheImageAndTheDensityUnlessTheDensityIsGiven) {
    const struct {
        Arguments arguments;
        int imageWidth;
        int imageHeight;
        int density;
    } cases[] = {
        {{"--size", "640x480", "--scale", "2"}, 1280, 960, 320},
        {{"--size", "640x480", "--scale", "3"}, 1920, 1440, 480},
        {{"--size", "640x480", "--scale", "2", "--dpi", "326"}, 1280, 960, 326},
        {{"--size", "640x480", "--dpi", "96"}, 640, 480, 96},
    };
    for (const auto& scaleCase : cases) {
        Arguments arguments = scaleCase.arguments;
        // Appends the required --out so that only the scale flags differ between cases.
        arguments.insert(arguments.end(), {"--out", "a.png"});
        // Joins the arguments so a failed expectation shows which command line it came from.
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        const RenderOptions options = parse(arguments);
        EXPECT_EQ(options.imageWidth(), scaleCase.imageWidth) << line;
        EXPECT_EQ(options.imageHeight(), scaleCase.imageHeight) << line;
        EXPECT_EQ(options.density(), scaleCase.density) << line;
    }
}

// The four service values come from the TOLKMAPS_* variables when no flag is given. When a flag is
// given, the flag wins over the variable.
TEST(RenderOptionsTest, ServiceValuesComeFromTheEnvironmentUnlessGiven) {
    const auto environment = environmentOf({{"TOLKMAPS_CONFIG_HOST", "env-host:1"},
                                            {"TOLKMAPS_CONSUMER_KEY", "env-key"},
                                            {"TOLKMAPS_CONSUMER_SECRET", "env-secret"},
                                            {"TOLKMAPS_CA_FILE", "env-ca.pem"}});
    const RenderOptions fromEnvironment = parse({"--out", "a.png"}, environment);
    EXPECT_EQ(fromEnvironment.kit.configHost, "env-host:1");
    EXPECT_EQ(fromEnvironment.kit.consumerKey, "env-key");
    EXPECT_EQ(fromEnvironment.kit.consumerSecret, "env-secret");
    EXPECT_EQ(fromEnvironment.kit.caFile, "env-ca.pem");

    const RenderOptions given =
        parse({"--out", "a.png", "--host", "h:2", "--key", "k", "--secret", "s", "--ca", "c"},
              environment);
    EXPECT_EQ(given.kit.configHost, "h:2");
    EXPECT_EQ(given.kit.consumerKey, "k");
    EXPECT_EQ(given.kit.consumerSecret, "s");
    EXPECT_EQ(given.kit.caFile, "c");
}

// --help or -h sets help even when --out is missing or an unknown flag follows, so neither of
// those throws.
TEST(RenderOptionsTest, HelpNeedsNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--zoom", "3", "-h", "--no-such-flag"}).help);
    EXPECT_NE(RenderOptions::usage().find("--out FILE.png"), std::string::npos);
}

// Each bad command line must throw RenderUsageError, and its message must contain the named text.
// The cases cover a missing --out, a flag with no value, latitude or longitude out of range, a
// value that is not a number, an empty value, nan, a negative tilt, and a zero timeout. They also
// cover a malformed, zero, oversized or fractional size, --mode 2, --mode 0 without --data, a zero
// --dpi, a zero or fractional --scale, and a size whose product with the scale is too big.
TEST(RenderOptionsTest, RefusesBadCommandLinesNamingTheArgument) {
    const struct {
        Arguments arguments;
        std::string named;
    } cases[] = {
        {{}, "--out"},
        {{"--lat", "1"}, "--out"},
        {{"--out", "a.png", "--frobnicate", "1"}, "--frobnicate"},
        {{"--out", "a.png", "--zoom"}, "--zoom needs a value"},
        {{"--out", "a.png", "--lat", "91"}, "--lat"},
        {{"--out", "a.png", "--lng", "-180.5"}, "--lng"},
        {{"--out", "a.png", "--lat", "north"}, "'north'"},
        {{"--out", "a.png", "--zoom", "15x"}, "'15x'"},
        {{"--out", "a.png", "--zoom", ""}, "--zoom"},
        {{"--out", "a.png", "--zoom", "nan"}, "--zoom"},
        {{"--out", "a.png", "--tilt", "-1"}, "--tilt"},
        {{"--out", "a.png", "--timeout", "0"}, "--timeout"},
        {{"--out", "a.png", "--size", "640"}, "WIDTHxHEIGHT"},
        {{"--out", "a.png", "--size", "0x480"}, "--size"},
        {{"--out", "a.png", "--size", "640x"}, "--size"},
        {{"--out", "a.png", "--size", "640x480x2"}, "--size"},
        {{"--out", "a.png", "--size", "100000x10"}, "--size"},
        {{"--out", "a.png", "--size", "64.5x48"}, "whole number"},
        {{"--out", "a.png", "--mode", "2"}, "--mode"},
        {{"--out", "a.png", "--mode", "0"}, "--data"},
        {{"--out", "a.png", "--dpi", "0"}, "--dpi"},
        {{"--out", "a.png", "--scale", "0"}, "--scale"},
        {{"--out", "a.png", "--scale", "1.5"}, "whole number"},
        {{"--out", "a.png", "--size", "5000x100", "--scale", "2"}, "--size times --scale"},
    };
    for (const auto& badCase : cases) {
        std::string arguments;
        for (const std::string& argument : badCase.arguments) arguments += argument + " ";
        try {
            parse(badCase.arguments);
            // Reached only when parse returned normally. An exception of any other type escapes
            // the try and fails the test on its own.
            ADD_FAILURE() << "accepted: " << arguments;
        } catch (const RenderUsageError& error) {
            EXPECT_NE(std::string(error.what()).find(badCase.named), std::string::npos)
                << arguments << "-> " << error.what();
        }
    }
}

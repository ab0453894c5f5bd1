// tolkmaps-tiler: real geodata to a tile store that the map service serves.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Log.h"
#include "OsmProfile.h"
#include "ProgressBar.h"
#include "Recipe.h"
#include "RecipeError.h"
#include "Tiler.h"

using namespace tolkmaps::tiler;

namespace {

// Printed to standard error, with exit status 2, when the command line is refused, and to standard
// output, with status 0, for --help.
const char* const kUsage =
    "usage: tolkmaps-tiler [options] RECIPE STORE\n"
    "       tolkmaps-tiler [options] --osm EXTRACT.osm.pbf STORE\n"
    "\n"
    "Reads the input layers that the recipe (JSON) names, through GDAL/OGR\n"
    "(shapefiles, OpenStreetMap XML or PBF, GeoJSON, GeoPackage, ...), cuts\n"
    "them into tiles, and writes the tiles, the background map, the design\n"
    "sets and the data versions into the tile store STORE (SQLite). STORE is\n"
    "replaced only when the whole run succeeds.\n"
    "\n"
    "With --osm, the recipe is the built-in OpenStreetMap profile filled in\n"
    "with the extract: its layers, at the levels the design tables draw, over\n"
    "the extract's bounds, with land and sea from the extract's coastlines.\n"
    "\n"
    "options:\n"
    "  --osm FILE     tile an OpenStreetMap extract with the built-in profile\n"
    "  --inputs DIR   folder of the recipe's relative input paths\n"
    "                 (default: the recipe's folder)\n"
    "  --threads N    threads that cut and encode (default: one per core)\n"
    "  --memory MB    cut tiles held in memory; the rest go to disk sorted\n"
    "                 by tile and are merged back when written (default 1024)\n"
    "  --spill DIR    folder for those files (default: the temporary folder)\n"
    "  --quiet        no progress bar and no summary\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 done, 1 bad recipe, unreadable input or failed write,\n"
    "2 bad command line.\n";

// Filled by parseArguments; `recipe` stays empty with --osm, and `inputs` is read only by
// Recipe::load, so it has no effect with --osm.
struct Arguments {
    std::string recipe;
    std::string store;
    std::string inputs;
    std::string osmExtract;  // with --osm: the extract, and no recipe
    Tiler::Options options;
    bool quiet = false;
    bool help = false;
};

// A whole number from `low` to `high`, or false.
bool parseCount(const char* text, long low, long high, long& value) {
    // Resetting errno first lets an out-of-range text be told apart: strtol sets ERANGE then.
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    // Rejects empty text, trailing characters and values outside [low, high]; for example "8x"
    // fails on the end check and "0" fails the low bound of 1.
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// False for an unknown option or the wrong number of positional arguments; the caller then prints
// the usage and exits with 2.
bool parseArguments(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
        } else if (argument == "--quiet") {
            arguments.quiet = true;
        } else if (argument == "--inputs" && i + 1 < argc) {
            arguments.inputs = argv[++i];
        } else if (argument == "--osm" && i + 1 < argc) {
            arguments.osmExtract = argv[++i];
        } else if (argument == "--spill" && i + 1 < argc) {
            arguments.options.spillFolder = argv[++i];
        } else if ((argument == "--threads" || argument == "--memory") && i + 1 < argc) {
            long value = 0;
            const bool threads = argument == "--threads";
            // Threads may range from 1 to 1024, and megabytes from 1 to 2^30.
            if (!parseCount(argv[++i], 1, threads ? 1024 : 1L << 30, value)) {
                fprintf(stderr, "tolkmaps-tiler: %s takes a whole number from 1, not %s\n", argument.c_str(), argv[i]);
                return false;
            }
            if (threads) {
                arguments.options.threads = static_cast<unsigned>(value);
            } else {
                // Megabytes to bytes: 1024 << 20 = 1073741824. The widening to int64_t keeps the
                // largest value, 2^30 << 20 = 2^50, from overflowing.
                arguments.options.memoryBytes = static_cast<int64_t>(value) << 20;
            }
        } else if (argument.rfind("--", 0) == 0) {
            fprintf(stderr, "tolkmaps-tiler: unknown option %s\n", argument.c_str());
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    // With --help the positional arguments are not checked.
    if (arguments.help) return true;
    // With --osm only STORE is positional; otherwise RECIPE comes first and STORE last.
    const size_t wanted = arguments.osmExtract.empty() ? 2 : 1;
    if (positional.size() != wanted) return false;
    if (wanted == 2) arguments.recipe = positional[0];
    arguments.store = positional.back();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        fputs(kUsage, stderr);
        return 2;
    }
    if (arguments.help) {
        fputs(kUsage, stdout);
        return 0;
    }
    // Warnings and errors of the record library and the tiler (parts left
    // out, design tables refused) go to the standard output.
    Log::chkConsole = true;
    Log::chkFilterLevel = 3;
    try {
        std::unique_ptr<OsmProfile> profile;
        // The profile object stays alive until the end of the try block, beyond the call to
        // recipe() that builds the recipe from it.
        if (!arguments.osmExtract.empty()) profile = std::make_unique<OsmProfile>(arguments.osmExtract);
        Recipe recipe = profile ? profile->recipe() : Recipe::load(arguments.recipe, arguments.inputs);
        // The bar is drawn only when standard error is a terminal, so redirected output carries no
        // progress lines.
        ProgressBar progress(!arguments.quiet && isatty(STDERR_FILENO));
        Tiler tiler(std::move(recipe), progress, arguments.options);
        tiler.run(arguments.store);
        if (!arguments.quiet) tiler.stats().print(std::cout);
        return 0;
    } catch (const RecipeError& error) {
        fprintf(stderr, "tolkmaps-tiler: bad recipe: %s\n", error.what());
    } catch (const std::exception& error) {
        fprintf(stderr, "tolkmaps-tiler: %s\n", error.what());
    }
    return 1;
}

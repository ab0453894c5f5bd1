// tolkmaps-sample-store: writes a tile store of generated tiles, for load
// tests and trials while no real data set is at hand.

#include "SampleTiles.h"
#include "TileStore.h"

#include <cstdio>
#include <string>

using tolkmaps::service::SampleTiles;

// The optional arguments are positional, so a later one can be given only with all before it; argc
// from 2 to 6 covers the store path plus up to four of them.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        fprintf(stderr,
                "usage: tolkmaps-sample-store STORE [LEVEL [LINES [POINTS [SERVICE_ID]]]]\n"
                "Writes every tile of LEVEL (default 5) with LINES polylines (default 40)\n"
                "of POINTS points (default 60) into a new tile store.\n");
        return 2;
    }
    try {
        const std::string path = argv[1];
        // std::stoi throws on text that is not a number or is out of int range, which lands in the
        // catch below with exit status 1; leading digits are taken, so "5x" reads as 5.
        const int level = argc > 2 ? std::stoi(argv[2]) : 5;
        const int lines = argc > 3 ? std::stoi(argv[3]) : 40;
        const int points = argc > 4 ? std::stoi(argv[4]) : 60;
        const std::string serviceId = argc > 5 ? argv[5] : "sample";
        // Range errors exit with 2 like the usage error, which keeps status 1 for failures while
        // writing.
        if (level < 1 || level > 10 || lines < 0 || points < 1) {
            fprintf(stderr, "tolkmaps-sample-store: LEVEL 1 to 10, LINES >= 0, POINTS >= 1\n");
            return 2;
        }
        const auto keys = SampleTiles::keysOfLevel(level);
        SampleTiles::writeStore(path, serviceId, "1.0.0", "1.0.0", keys, lines, points);
        // The size printed is that of the tile for the first key, made with the same line and
        // point counts.
        printf("%s: %zu tiles of %zu bytes, service id %s\n", path.c_str(), keys.size(),
               SampleTiles::tile(keys.front(), lines, points).size(), serviceId.c_str());
        return 0;
    } catch (const std::exception& error) {
        fprintf(stderr, "tolkmaps-sample-store: %s\n", error.what());
        return 1;
    }
}

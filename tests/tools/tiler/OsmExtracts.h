#ifndef TOLKMAPS_TESTS_OSMEXTRACTS_H
#define TOLKMAPS_TESTS_OSMEXTRACTS_H

#include <cstdlib>
#include <string>

// A real OpenStreetMap extract (ODbL) of the shared data folder
// ($TOLKMAPS_OSM_EXTRACTS, default /work/shared/data/osm), e.g. "monaco".
inline std::string osmExtract(const std::string& name) {
    const char* folder = std::getenv("TOLKMAPS_OSM_EXTRACTS");
    return std::string(folder && *folder ? folder : "/work/shared/data/osm") + "/" + name +
           ".osm.pbf";
}

#endif

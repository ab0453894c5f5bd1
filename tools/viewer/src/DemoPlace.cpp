/*
 * Holds the fixed list of demo camera positions, built once on first use. It looks an entry up by
 * name regardless of case and falls back to the first entry.
 */
#include "DemoPlace.h"

namespace tolkmaps::viewer {

namespace {

// Latitude comes before longitude. Bearing and tilt default to 0, so only the tilted North Devon
// entry sets them.
DemoPlace place(const char* name, double latitude, double longitude, float zoom,
                double bearing = 0.0, double tilt = 0.0) {
    return DemoPlace{QString::fromUtf8(name),
                     QIVCameraPosition(QGeoCoordinate(latitude, longitude), zoom, bearing, tilt)};
}

}  // namespace

const std::vector<DemoPlace>& DemoPlace::all() {
    // A function-local static is built on the first call, and the references handed out stay valid
    // for the rest of the program. The order matters, because named() falls back to the front
    // entry.
    static const std::vector<DemoPlace> s_places = {
        place("World", 35.0, 10.0, 3.0f),
        place("Europe", 50.0, 10.0, 6.0f),
        place("Montevideo", -34.89, -56.17, 13.0f),
        place("Montevideo, old town", -34.906, -56.20, 16.0f),
        place("Astana", 51.128, 71.43, 15.0f),
        place("Astana, tallest building", 51.12247, 71.42808, 17.0f),
        place("North Devon", 51.205, -3.90, 15.0f),
        place("North Devon, tilted", 51.200, -3.905, 16.0f, 30.0, 30.0),
        place("West Oakland", 37.8076, -122.3005, 17.0f),
        place("West Oakland, post office", 37.80524, -122.30068, 17.0f),
        place("Karlsruhe", 49.045, 8.46, 15.0f),
    };
    return s_places;
}

const DemoPlace& DemoPlace::named(const QString& name) {
    for (const DemoPlace& candidate : all()) {
        // The match is on the whole name, so "montevideo" finds "Montevideo" but never
        // "Montevideo, old town"; the first match wins.
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    }
    // An empty or unknown name gives "World".
    return all().front();
}

}  // namespace tolkmaps::viewer

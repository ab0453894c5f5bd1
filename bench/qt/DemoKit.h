#ifndef TOLKMAPS_BENCH_VIEW_DEMOKIT_H
#define TOLKMAPS_BENCH_VIEW_DEMOKIT_H

#include <QSignalSpy>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QIVCameraPosition.h"
#include "QIVMapView.h"
#include "ViewKit.h"

inline const QIVCameraPosition kOldTown = QIVCameraPosition::cameraWithLatitude(-34.906, -56.20, 16);

// The kit against the service on the demo store, made once per run; null
// without the demo store.
inline ViewKit* kit() {
    static std::unique_ptr<ViewKit> s_kit = [] {
        std::unique_ptr<ViewKit> made;
        if (std::filesystem::exists(kDemoStore)) {
            made = std::make_unique<ViewKit>(kDemoStore);
            made->prepare();
        }
        return made;
    }();
    return s_kit.get();
}

// The size the benchmarks' maps draw at (points), and the longest wait for
// a complete frame on a software renderer.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr int kCompleteMs = 120000;
// Pixels the camera moves per frame while panning, and frames per sweep.
inline constexpr double kPanStep = 12.0;
inline constexpr int kSweepFrames = 40;

// A map of the old town at the benchmarks' size, not shown yet.
inline std::unique_ptr<QIVMapView> makeOldTownMap() {
    auto map = std::make_unique<QIVMapView>(kOldTown);
    map->resize(kWidth, kHeight);
    return map;
}

// Shows `map` and waits for its first complete frame; false on a timeout.
inline bool showUntilComplete(QIVMapView* map) {
    QSignalSpy complete(map, &QIVMapView::frameComplete);
    map->show();
    return complete.wait(kCompleteMs);
}

inline double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

#endif

#ifndef TOLKMAPS_BENCH_VIEW_DEMOKIT_H
#define TOLKMAPS_BENCH_VIEW_DEMOKIT_H

#include <filesystem>
#include <memory>
#include <string>

#include "QIVCameraPosition.h"
#include "ViewKit.h"

inline const std::string kDemoStore = std::string(TOLKMAPS_SOURCE_DIR) + "/data/demo/tiles.sqlite";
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

#endif

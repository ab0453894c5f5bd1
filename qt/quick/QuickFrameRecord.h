#ifndef TOLKMAPS_QUICK_QUICKFRAMERECORD_H
#define TOLKMAPS_QUICK_QUICKFRAMERECORD_H

#include <atomic>

// What the render thread tells the item about its last frame: whether one
// was drawn since the item last looked, and the engine's answer. Shared by
// the item and its renderer, which may outlive one another.
struct QuickFrameRecord {
    std::atomic<bool> painted{false};
    std::atomic<int> result{0};
};

#endif

/*
 * Polls a predicate against a steady-clock deadline; `done` is tested before the deadline is, so
 * even a zero timeout checks it once.
 */
#include "WaitFor.h"

#include <thread>

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

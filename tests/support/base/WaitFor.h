#ifndef TOLKMAPS_TESTS_WAITFOR_H
#define TOLKMAPS_TESTS_WAITFOR_H

#include <chrono>
#include <functional>

// Polls `done` every `interval` until it holds or `timeout` has passed, and
// answers whether it held: tests wait on other threads and processes with it
// instead of sleeping a fixed time.
bool waitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(20),
             std::chrono::milliseconds interval = std::chrono::milliseconds(10));

#endif

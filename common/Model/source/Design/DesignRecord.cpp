/*
 * Implements the non-template design record helpers: the first "ctg" child as a group, and
 * narrowing conversions that clamp instead of overflowing.
 */
#include "DesignRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qiv {

namespace {

template <typename T>
T truncateClamped(float value) {
    // NaN lies in no range, so it becomes 0.
    if (std::isnan(value)) return 0;
    const float low = static_cast<float>(std::numeric_limits<T>::min());
    const float high = static_cast<float>(std::numeric_limits<T>::max());
    // Clamping before truncation keeps the cast in range: for uint16_t, -3.7 gives 0, 70000.9
    // gives 65535 and 12.9 gives 12.
    return static_cast<T>(std::trunc(std::clamp(value, low, high)));
}

}  // namespace

K7DataGroup* DesignRecord::firstCategory(K7DataGroup& group) {
    const auto& children = group.getContents("ctg");
    return children.empty() ? nullptr : dynamic_cast<K7DataGroup*>(children.front());
}

int16_t DesignRecord::toInt16(float value) { return truncateClamped<int16_t>(value); }

uint16_t DesignRecord::toUint16(float value) { return truncateClamped<uint16_t>(value); }

uint8_t DesignRecord::toUint8(float value) { return truncateClamped<uint8_t>(value); }

float DesignRecord::toFloat(double value) {
    // Infinities and NaN pass through unchanged; finite doubles beyond the float range become plus
    // or minus the float maximum.
    if (!std::isfinite(value)) return static_cast<float>(value);
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

}  // namespace qiv

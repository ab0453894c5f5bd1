#include "RimLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "FontText.h"

namespace {

// log(1 - v / 255) for partial coverage v; 0 for blank and full pixels,
// which are counted apart.
const std::array<double, 256>& logTransmittance() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> logs{};
        for (int v = 1; v < 255; ++v) logs[v] = std::log1p(-v / 255.0);
        return logs;
    }();
    return table;
}

}  // namespace

RimLayer::RimLayer(const _TEXT_BITMAP_INFO& text, int reach)
    : m_reach(reach),
      m_width(text.width + 2 * reach),
      m_height(text.height + 2 * reach),
      m_textHeight(text.height) {
    sumRows(text);
}

// Per text row and layer column: the logarithms of the partial coverage, the
// full pixels and the inked pixels within reach along the row, as running
// sums over a window sliding along the row.
void RimLayer::sumRows(const _TEXT_BITMAP_INFO& text) {
    const std::array<double, 256>& table = logTransmittance();
    const size_t cells = static_cast<size_t>(m_width) * text.height;
    m_rowLogs.reset(new double[cells]);
    m_rowCounts.reset(new uint64_t[cells]);
    for (int row = 0; row < text.height; ++row) {
        const uint8_t* coverage = text.data.data() + static_cast<size_t>(row) * text.width;
        const size_t base = static_cast<size_t>(row) * m_width;
        double logSum = 0.0;
        uint64_t countSum = 0;
        const auto counts = [](uint8_t value) {
            return (uint64_t{value == 255} << kFullShift) + uint64_t{value != 0};
        };
        // Layer column x sees text columns x - 2 x reach to x.
        for (int x = 0; x < m_width; ++x) {
            if (x < text.width) {
                logSum += table[coverage[x]];
                countSum += counts(coverage[x]);
            }
            const int leaving = x - 2 * m_reach - 1;
            if (leaving >= 0 && leaving < text.width) {
                logSum -= table[coverage[leaving]];
                countSum -= counts(coverage[leaving]);
            }
            m_rowLogs[base + x] = logSum;
            m_rowCounts[base + x] = countSum;
        }
    }
}

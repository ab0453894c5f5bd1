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
    : m_reach(reach), m_width(text.width + 2 * reach), m_height(text.height + 2 * reach) {
    std::vector<double> logs;
    std::vector<int> full;
    std::vector<int> inked;
    sumRows(text, logs, full, inked);
    sumColumns(text.height, logs, full, inked);
}

// Per text row and layer column: the logarithms of the partial coverage, the
// full pixels and the inked pixels within reach along the row, as running
// sums over a window sliding along the row.
void RimLayer::sumRows(const _TEXT_BITMAP_INFO& text, std::vector<double>& logs, std::vector<int>& full,
                       std::vector<int>& inked) const {
    const std::array<double, 256>& table = logTransmittance();
    const size_t cells = static_cast<size_t>(m_width) * text.height;
    logs.assign(cells, 0.0);
    full.assign(cells, 0);
    inked.assign(cells, 0);
    for (int row = 0; row < text.height; ++row) {
        const uint8_t* coverage = text.data.data() + static_cast<size_t>(row) * text.width;
        const size_t base = static_cast<size_t>(row) * m_width;
        double logSum = 0.0;
        int fullSum = 0;
        int inkedSum = 0;
        // Layer column x sees text columns x - 2 x reach to x.
        for (int x = 0; x < m_width; ++x) {
            if (x < text.width) {
                logSum += table[coverage[x]];
                fullSum += coverage[x] == 255;
                inkedSum += coverage[x] != 0;
            }
            const int leaving = x - 2 * m_reach - 1;
            if (leaving >= 0 && leaving < text.width) {
                logSum -= table[coverage[leaving]];
                fullSum -= coverage[leaving] == 255;
                inkedSum -= coverage[leaving] != 0;
            }
            logs[base + x] = logSum;
            full[base + x] = fullSum;
            inked[base + x] = inkedSum;
        }
    }
}

// The row sums summed again down the columns, with running sums per column.
void RimLayer::sumColumns(int textHeight, const std::vector<double>& logs, const std::vector<int>& full,
                          const std::vector<int>& inked) {
    const size_t cells = static_cast<size_t>(m_width) * m_height;
    m_touches.assign(cells, 0);
    m_transmittance.assign(cells, 1.0);
    std::vector<double> logSum(static_cast<size_t>(m_width), 0.0);
    std::vector<int> fullSum(static_cast<size_t>(m_width), 0);
    std::vector<int> inkedSum(static_cast<size_t>(m_width), 0);
    // Layer row y sees text rows y - 2 x reach to y.
    for (int y = 0; y < m_height; ++y) {
        const int leaving = y - 2 * m_reach - 1;
        for (int x = 0; x < m_width; ++x) {
            if (y < textHeight) {
                const size_t cell = static_cast<size_t>(y) * m_width + x;
                logSum[x] += logs[cell];
                fullSum[x] += full[cell];
                inkedSum[x] += inked[cell];
            }
            if (leaving >= 0 && leaving < textHeight) {
                const size_t cell = static_cast<size_t>(leaving) * m_width + x;
                logSum[x] -= logs[cell];
                fullSum[x] -= full[cell];
                inkedSum[x] -= inked[cell];
            }
            if (inkedSum[x] == 0) continue;
            const size_t target = static_cast<size_t>(y) * m_width + x;
            m_touches[target] = 1;
            m_transmittance[target] = fullSum[x] > 0 ? 0.0 : std::exp(logSum[x]);
        }
    }
}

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
// full pixels and the inked pixels within reach along the row.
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
        for (int column = 0; column < text.width; ++column) {
            const uint8_t value = coverage[column];
            if (value == 0) continue;
            // Text column c lies within reach of layer columns c to c + 2 x reach.
            for (int x = column; x <= column + 2 * m_reach; ++x) {
                logs[base + x] += table[value];
                full[base + x] += value == 255;
                ++inked[base + x];
            }
        }
    }
}

void RimLayer::sumColumns(int textHeight, const std::vector<double>& logs, const std::vector<int>& full,
                          const std::vector<int>& inked) {
    const size_t cells = static_cast<size_t>(m_width) * m_height;
    m_touches.assign(cells, 0);
    m_transmittance.assign(cells, 1.0);
    for (int y = 0; y < m_height; ++y) {
        // Layer row y sees text rows y - 2 x reach to y.
        const int firstRow = std::max(0, y - 2 * m_reach);
        const int lastRow = std::min(textHeight - 1, y);
        for (int x = 0; x < m_width; ++x) {
            double sum = 0.0;
            int fullCount = 0;
            int inkedCount = 0;
            for (int row = firstRow; row <= lastRow; ++row) {
                const size_t cell = static_cast<size_t>(row) * m_width + x;
                sum += logs[cell];
                fullCount += full[cell];
                inkedCount += inked[cell];
            }
            const size_t target = static_cast<size_t>(y) * m_width + x;
            m_touches[target] = inkedCount > 0;
            m_transmittance[target] = fullCount > 0 ? 0.0 : std::exp(sum);
        }
    }
}

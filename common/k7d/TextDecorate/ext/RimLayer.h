#ifndef TOLKMAPS_K7D_RIMLAYER_H
#define TOLKMAPS_K7D_RIMLAYER_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct _TEXT_BITMAP_INFO;

// The halo of a text: the text stamped in one colour at every offset of a
// square of `reach` pixels each way. Blending a colour in with weights x1,
// x2, ... leaves (1 - x1)(1 - x2)... of the old pixel, whatever the order, so
// every pixel needs only the product of (1 - coverage / 255) over the
// coverage within `reach` columns and rows of it: the transmittance. It is
// summed as logarithms in windows sliding along the rows and then down the
// columns, so the cost grows with the pixels alone, not with the square of
// the reach. The column sums are taken row by row as the pixels are painted,
// so that no layer-sized result is stored.
// Pixels are in the text's frame, from -reach to its width or height + reach.
class RimLayer {
public:
    RimLayer(const _TEXT_BITMAP_INFO& text, int reach);

    int reach() const { return m_reach; }
    // Calls paint(x, y, transmittance) row by row for every pixel with
    // coverage within reach (the others stay as they were). The
    // transmittance is the share of the old pixel left under the halo: 0
    // where full coverage lies within reach, else the product of
    // (1 - coverage / 255).
    template <typename Paint>
    void forEachTouched(Paint&& paint) const;

private:
    // A window's inked pixels in the low half, its full ones in the high
    // half: one sum counts both.
    static constexpr int kFullShift = 32;
    static constexpr uint64_t kInkedMask = (uint64_t{1} << kFullShift) - 1;

    void sumRows(const _TEXT_BITMAP_INFO& text);
    // Adds text row `row`'s sums to the column sums, or subtracts them.
    template <typename Operation>
    void combineRow(int row, double* logSum, uint64_t* countSum, Operation operation) const;

    int m_reach;
    int m_width;
    int m_height;
    int m_textHeight;
    // Per text row and layer column: the logarithms of the partial coverage
    // and the counts of the pixels within reach along the row. Every cell is
    // written before it is read, so the arrays are not filled first.
    std::unique_ptr<double[]> m_rowLogs;
    std::unique_ptr<uint64_t[]> m_rowCounts;
};

template <typename Paint>
void RimLayer::forEachTouched(Paint&& paint) const {
    const size_t width = static_cast<size_t>(m_width);
    std::vector<double> logSum(width, 0.0);
    std::vector<uint64_t> countSum(width, 0);
    // Layer row y sees text rows y - 2 x reach to y: the row entering the
    // window is added and the row leaving it subtracted, in that order.
    for (int y = 0; y < m_height; ++y) {
        const int leaving = y - 2 * m_reach - 1;
        if (y < m_textHeight) combineRow(y, logSum.data(), countSum.data(), std::plus<>());
        if (leaving >= 0 && leaving < m_textHeight) {
            combineRow(leaving, logSum.data(), countSum.data(), std::minus<>());
        }
        for (size_t x = 0; x < width; ++x) {
            if ((countSum[x] & kInkedMask) == 0) continue;
            const bool full = (countSum[x] >> kFullShift) != 0;
            const double transmittance = full ? 0.0 : std::exp(logSum[x]);
            paint(static_cast<int>(x) - m_reach, y - m_reach, transmittance);
        }
    }
}

// One loop per row and operation, which the compiler can vectorize.
template <typename Operation>
void RimLayer::combineRow(int row, double* logSum, uint64_t* countSum, Operation operation) const {
    const size_t width = static_cast<size_t>(m_width);
    const double* logs = m_rowLogs.get() + static_cast<size_t>(row) * width;
    const uint64_t* counts = m_rowCounts.get() + static_cast<size_t>(row) * width;
    for (size_t x = 0; x < width; ++x) {
        logSum[x] = operation(logSum[x], logs[x]);
        countSum[x] = operation(countSum[x], counts[x]);
    }
}

#endif

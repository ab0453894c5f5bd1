#ifndef TOLKMAPS_K7D_RIMLAYER_H
#define TOLKMAPS_K7D_RIMLAYER_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct _TEXT_BITMAP_INFO;

// The halo of a text: the text stamped in one colour at every offset of a
// square of `reach` pixels each way. Blending a colour in with weights x1,
// x2, ... leaves (1 - x1)(1 - x2)... of the old pixel, whatever the order, so
// every pixel needs only the product of (1 - coverage / 255) over the
// coverage within `reach` columns and rows of it: the transmittance. It is
// summed as logarithms in windows sliding along the rows and then down the
// columns, so the cost grows with the pixels alone, not with the square of
// the reach.
// Pixels are in the text's frame, from -reach to its width or height + reach.
class RimLayer {
public:
    RimLayer(const _TEXT_BITMAP_INFO& text, int reach);

    int reach() const { return m_reach; }
    // False where no coverage lies within reach: the pixel stays as it was.
    bool touches(int x, int y) const { return m_touches[index(x, y)] != 0; }
    // The share of the old pixel left under the halo: 0 where full coverage
    // lies within reach, else the product of (1 - coverage / 255).
    double transmittance(int x, int y) const { return m_transmittance[index(x, y)]; }

private:
    size_t index(int x, int y) const {
        return static_cast<size_t>(y + m_reach) * m_width + static_cast<size_t>(x + m_reach);
    }
    void sumRows(const _TEXT_BITMAP_INFO& text, std::vector<double>& logs, std::vector<int>& full,
                 std::vector<int>& inked) const;
    void sumColumns(int textHeight, const std::vector<double>& logs, const std::vector<int>& full,
                    const std::vector<int>& inked);

    int m_reach;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_touches;
    std::vector<double> m_transmittance;
};

#endif

/*
 * Builds an RGBA label plate from a style record group and a text. setInfo reads the required
 * size, colour and font path, then the optional plate records. setText lays the text out through
 * m_text, fixes the plate size and clears any earlier pixels. getData paints once per setText, in
 * layers: background, frame line, rounded corners, rim halo, then the glyphs on top. A non-empty
 * m_pixels marks the plate as painted, and later calls return it unchanged.
 */
#include "TextDecorate.h"

#include <algorithm>
#include <cmath>

#include "K7DataCtg.h"
#include "Log.h"
#include "RimLayer.h"
#include "StyleRecord.h"

namespace {

// Bytes per pixel, in the R, G, B, A order that writeColor writes.
constexpr int kRgba = 4;
// Bounds on what a style may ask for, checked before any pixel is allocated:
// glyphs no larger than an atlas image may be, plates up to twice that (the
// atlas refuses those beyond 1020 pixels itself).
constexpr double kMaxFontSize = 1020;
constexpr double kMaxPlateSide = 2048;

}  // namespace

void TextDecorate::setBaseFontPath(const std::string& path) { FontText::setBaseFont(path); }

// Horizontal text to the right of its icons aligns to its start and text to the left aligns to its
// end; vertical text below aligns to its start and text above to its end. Any other position, such
// as TOP for horizontal text, is centred.
int TextDecorate::alignmentFor(int position, bool horizontal) {
    if (horizontal) {
        if (position == ANNOTATIONPOS_RIGHT) return TEXT_ALIGNMENT_START;
        if (position == ANNOTATIONPOS_LEFT) return TEXT_ALIGNMENT_END;
    } else {
        if (position == ANNOTATIONPOS_BOTTOM) return TEXT_ALIGNMENT_START;
        if (position == ANNOTATIONPOS_TOP) return TEXT_ALIGNMENT_END;
    }
    return TEXT_ALIGNMENT_CENTER;
}

// m_hasInfo is cleared first, so a failed read makes setText and getData do nothing. Plate records
// are read only after the required ones succeed.
void TextDecorate::setInfo(K7DataCtg* style) {
    m_hasInfo = false;
    if (style == nullptr) {
        K7D_LOG_ERROR("No Font Size");
        return;
    }
    if (!readRequired(*style)) return;
    readPlate(*style);
}

// Size, colour, direction, alignment and font path; false (logged) when one
// of the required records is missing.
bool TextDecorate::readRequired(K7DataCtg& style) {
    const std::optional<double> size = StyleRecord::number(style, "ans");
    if (!size) {
        K7D_LOG_ERROR("No Font Size");
        return false;
    }
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(*size > 0 && *size <= kMaxFontSize)) {
        K7D_LOG_ERROR("Font size out of range:", *size);
        return false;
    }
    const std::optional<_K7D_STR_COLOR> color = StyleRecord::color(style, "anc");
    if (!color) {
        K7D_LOG_ERROR("No Color");
        return false;
    }
    m_textColor = *color;
    const std::optional<double> vertical = StyleRecord::number(style, "vtc");
    // A missing "vtc" or a 0 means horizontal; any other number means vertical.
    m_horizontal = !vertical || *vertical == 0;
    const std::optional<double> position = StyleRecord::number(style, "adp");
    m_alignment = position ? alignmentFor(static_cast<int>(*position), m_horizontal) : TEXT_ALIGNMENT_DEFAULT;
    const std::optional<std::string> path = StyleRecord::text(style, "dtp");
    if (!path) {
        K7D_LOG_ERROR("No Font Path");
        return false;
    }
    m_hasInfo = true;
    m_text.setInfo(*path, *size, m_horizontal, static_cast<TEXT_ALIGNMENT>(m_alignment));
    return true;
}

// Each missing record falls back to zero or a default-constructed colour.
void TextDecorate::readPlate(K7DataCtg& style) {
    m_plateColor = StyleRecord::color(style, "pyc").value_or(_K7D_STR_COLOR());
    m_styleRadius = StyleRecord::number(style, "cnr").value_or(0);
    const auto margin = StyleRecord::position(style, "mgn");
    // A margin applies only with a visible plate colour and a "mgn" record; a transparent plate
    // gets no margin.
    const bool plate = m_plateColor.a != 0 && margin;
    m_marginX = plate ? margin->first : 0;
    m_marginY = plate ? margin->second : 0;
    // Truncated to whole pixels, so paintFrame's int cast and paintCorners' outer radius agree:
    // 2.7 becomes 2.
    m_lineWidth = std::trunc(StyleRecord::number(style, "lnw").value_or(0));
    m_lineColor = StyleRecord::color(style, "lnc").value_or(_K7D_STR_COLOR());
    m_rimWidth = StyleRecord::number(style, "rmw").value_or(0);
    m_rimColor = StyleRecord::color(style, "rmc").value_or(_K7D_STR_COLOR());
    // Spread and limit are passed on only when present; otherwise m_text keeps its own values.
    if (const auto spread = StyleRecord::number(style, "asp")) m_text.setSpread(static_cast<float>(*spread));
    if (const auto limit = StyleRecord::number(style, "asl")) m_text.setLimit(static_cast<float>(*limit));
}

void TextDecorate::setSpread(float spread) { m_text.setSpread(spread); }

// Clearing the pixels makes the next getData repaint. The size stays 0 x 0 until every check below
// passes.
void TextDecorate::setText(const std::string& text) {
    m_pixels.clear();
    m_width = 0;
    m_height = 0;
    if (!m_hasInfo) return;
    m_text.setText(text);
    const double border = m_lineWidth + m_rimWidth;
    const double width = 2 * (m_marginX + border) + m_text.getWidth();
    const double height = 2 * (m_marginY + border) + m_text.getHeight();
    if (!(width <= kMaxPlateSide && height <= kMaxPlateSide)) {
        K7D_LOG_ERROR("Plate size beyond the limit:", width, height);
        return;
    }
    // The fraction is dropped: 114.6 becomes 114.
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    // Clamped to half the smaller side so facing corners cannot overlap: a radius of 20 on a plate
    // 30 high becomes 15.
    m_cornerRadius = std::min(m_styleRadius, m_height * 0.5);
    m_cornerRadius = std::min(m_cornerRadius, m_width * 0.5);
}

void TextDecorate::getSize(int32_t& width, int32_t& height) const {
    width = m_width;
    height = m_height;
}

const std::vector<uint8_t>& TextDecorate::getData() {
    // Returns the stored pixels untouched when there is no style, they are already painted, or the
    // plate is empty.
    if (!m_hasInfo || !m_pixels.empty() || m_width <= 0 || m_height <= 0) return m_pixels;
    paintBackground();
    paintFrame();
    // Corners come after the frame so that they cut the frame line too; the rim comes before the
    // text so the glyphs lie on top.
    if (m_plateColor.a != 0 && m_cornerRadius != 0) paintCorners();
    if (m_rimWidth != 0 && m_rimColor.a != 0) paintRim();
    stamp(m_textColor, 0, 0);
    return m_pixels;
}

// The new alignment shows only if the plate has not been painted since the last setText.
const std::vector<uint8_t>& TextDecorate::getData(ANNOTATIONPOS_TYPE position) {
    getAlignment(position);
    return getData();
}

void TextDecorate::getAlignment(ANNOTATIONPOS_TYPE position) { m_alignment = alignmentFor(position, m_horizontal); }

void TextDecorate::paintBackground() {
    // Starts as transparent black, which stays when the plate colour has zero alpha.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * kRgba, 0);
    if (m_plateColor.a == 0) return;
    for (size_t i = 0; i < m_pixels.size(); i += kRgba) {
        m_pixels[i] = m_plateColor.r;
        m_pixels[i + 1] = m_plateColor.g;
        m_pixels[i + 2] = m_plateColor.b;
        m_pixels[i + 3] = m_plateColor.a;
    }
}

// Draws lineWidth rings from the outside in. The side columns start at row lineWidth to skip rows
// the top band already drew. A width of 0 draws nothing.
void TextDecorate::paintFrame() {
    const int lineWidth = static_cast<int>(m_lineWidth);
    for (int a = 0; a < lineWidth; ++a) {
        for (int x = 0; x < m_width; ++x) {
            setPixel(x, a, m_lineColor);
            setPixel(x, m_height - 1 - a, m_lineColor);
        }
        for (int y = lineWidth; y < m_height; ++y) {
            setPixel(a, y, m_lineColor);
            setPixel(m_width - 1 - a, y, m_lineColor);
        }
    }
}

// Rounds the four corners about a circle of the corner radius plus the frame
// line, with anti-aliased edges.
void TextDecorate::paintCorners() {
    // The circle's centre lies `outer` pixels in from each edge. Each distance is computed once in
    // the top-left corner and mirrored to the other three. The extra pixel covers the anti-aliased
    // band.
    const double outer = m_cornerRadius + m_lineWidth;
    for (int y = 0; y < outer + 1; ++y) {
        for (int x = 0; x < outer + 1; ++x) {
            const double distance = std::sqrt((x - outer) * (x - outer) + (y - outer) * (y - outer));
            paintCornerPixel(x, y, distance);
            paintCornerPixel(m_width - 1 - x, y, distance);
            paintCornerPixel(x, m_height - 1 - y, distance);
            paintCornerPixel(m_width - 1 - x, m_height - 1 - y, distance);
        }
    }
}

// Without a frame line, pixels beyond r + 1 turn transparent and those between r and r + 1 fade.
// At distance r + 0.25, alpha is 0.75 x 255, which gives 191. Pixels inside r stay as they are.
void TextDecorate::paintCornerPixel(int x, int y, double distance) {
    uint8_t* pixel = pixelAt(x, y);
    if (pixel == nullptr) return;
    const double r = m_cornerRadius;
    if (m_lineWidth == 0) {
        if (distance > r + 1) {
            // Only alpha changes; the colour channels keep their values.
            pixel[3] = 0;
        } else if (distance > r) {
            pixel[3] = static_cast<uint8_t>((r + 1 - distance) * 255);
        }
        return;
    }
    // With a line: beyond outer + 1 is cleared, the next pixel band gets the line colour faded,
    // then solid line colour down to r + 0.99, and the line is blended in by distance - r just
    // outside r.
    const double outer = r + m_lineWidth;
    if (distance > outer + 1) {
        pixel[3] = 0;
    } else if (distance > outer) {
        _K7D_STR_COLOR edge = m_lineColor;
        edge.a = static_cast<uint8_t>((outer + 1 - distance) * m_lineColor.a);
        setPixel(x, y, edge);
    } else if (distance > r + 0.99) {
        setPixel(x, y, m_lineColor);
    } else if (distance > r) {
        blendPixel(x, y, m_lineColor, distance - r);
    }
}

// The halo: the text stamped in the rim colour at every offset of the square
// of the rim width. Blending one colour in again and again only moves a
// pixel towards it, so each pixel takes the whole blend at once from the
// transmittance of its window (see RimLayer).
void TextDecorate::paintRim() {
    const _TEXT_BITMAP_INFO& text = m_text.getData(static_cast<TEXT_ALIGNMENT>(m_alignment));
    // The bitmap must hold width x height bytes, or no rim is drawn.
    if (text.data.size() < static_cast<size_t>(text.width) * text.height) return;
    // The reach is whole pixels (a rim of 2.5 reaches 2), while the offsets below keep the
    // fraction until their own truncation.
    const int reach = static_cast<int>(std::floor(m_rimWidth));
    const RimLayer layer(text, reach);
    // The layer passes coordinates in the text's frame, so adding left and top puts text column 0
    // where stamp puts it.
    const int left = static_cast<int>(m_marginX + m_lineWidth + m_rimWidth);
    const int top = static_cast<int>(m_marginY + m_lineWidth + m_rimWidth);
    layer.forEachTouched([this, left, top](int x, int y, double transmittance) {
        if (uint8_t* pixel = pixelAt(left + x, top + y)) paintRimPixel(pixel, transmittance);
    });
}

// What is left of the old pixel is `transmittance`; the rest is the rim
// colour. A transparent pixel takes the rim colour with the blended alpha.
inline void TextDecorate::paintRimPixel(uint8_t* pixel, double transmittance) const {
    // A transmittance of 0 means full coverage lies within reach, so the rim colour replaces the
    // pixel outright.
    if (transmittance == 0.0) {
        writeColor(pixel, m_rimColor);
        return;
    }
    // rim - (rim - old) x t, rounded: rim 200, old 100 and t 0.25 give 200 - 25 + 0.5, which is
    // 175.
    const auto towardsRim = [transmittance](uint8_t rim, uint8_t old) {
        return static_cast<uint8_t>(rim - (rim - old) * transmittance + 0.5);
    };
    // A transparent pixel keeps none of its old colour, only alpha that blends from 0: a rim alpha
    // of 255 with t 0.25 gives 191.
    if (pixel[3] == 0) {
        writeColor(pixel, {m_rimColor.r, m_rimColor.g, m_rimColor.b, towardsRim(m_rimColor.a, 0)});
        return;
    }
    const uint8_t rim[kRgba] = {m_rimColor.r, m_rimColor.g, m_rimColor.b, m_rimColor.a};
    for (int i = 0; i < kRgba; ++i) pixel[i] = towardsRim(rim[i], pixel[i]);
}

// Draws the text coverage in `color`, shifted by (dx, dy) from its place
// inside the margin, frame line and rim; coverage outside the plate is dropped.
void TextDecorate::stamp(const _K7D_STR_COLOR& color, int dx, int dy) {
    const _TEXT_BITMAP_INFO& text = m_text.getData(static_cast<TEXT_ALIGNMENT>(m_alignment));
    if (text.data.size() < static_cast<size_t>(text.width) * text.height) return;
    const int left = static_cast<int>(m_marginX + m_lineWidth + m_rimWidth) + dx;
    const int top = static_cast<int>(m_marginY + m_lineWidth + m_rimWidth) + dy;
    // Columns and rows are clipped so that left + column and top + row stay inside the plate.
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min<int>(text.width, m_width - left);
    for (int row = std::max(0, -top); row < text.height && top + row < m_height; ++row) {
        const uint8_t* coverage = text.data.data() + static_cast<size_t>(row) * text.width;
        uint8_t* target = m_pixels.data() + (static_cast<size_t>(top + row) * m_width + left) * kRgba;
        for (int column = firstColumn; column < endColumn; ++column) {
            const uint8_t value = coverage[column];
            // Full coverage is written as it is; partial coverage is blended with weight value /
            // 255.
            if (value == 255) {
                writeColor(target + column * kRgba, color);
            } else if (value > 0) {
                blendColor(target + column * kRgba, color, value / 255.0);
            }
        }
    }
}

// Returns null outside the plate. Every setter goes through it, so mirrored corner coordinates
// that fall off a small plate are dropped.
inline uint8_t* TextDecorate::pixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * kRgba;
}

void TextDecorate::setPixel(int x, int y, const _K7D_STR_COLOR& color) {
    if (uint8_t* pixel = pixelAt(x, y)) writeColor(pixel, color);
}

void TextDecorate::blendPixel(int x, int y, const _K7D_STR_COLOR& color, double weight) {
    if (uint8_t* pixel = pixelAt(x, y)) blendColor(pixel, color, weight);
}

inline void TextDecorate::writeColor(uint8_t* pixel, const _K7D_STR_COLOR& color) {
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

// Mixes the colour in with the weight; onto a transparent pixel the colour
// goes as it is, with its alpha scaled by the weight.
inline void TextDecorate::blendColor(uint8_t* pixel, const _K7D_STR_COLOR& color, double weight) {
    // On an opaque pixel the mix is truncated: weight 0.5 of 255 over 100 gives 177.
    if (pixel[3] == 0) {
        writeColor(pixel, {color.r, color.g, color.b, static_cast<uint8_t>(color.a * weight)});
        return;
    }
    const uint8_t components[kRgba] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < kRgba; ++i) {
        pixel[i] = static_cast<uint8_t>(components[i] * weight + (1 - weight) * pixel[i]);
    }
}

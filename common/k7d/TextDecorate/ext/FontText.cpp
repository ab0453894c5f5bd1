/*
 * Turns a UTF-8 text into one 8-bit coverage image. setText splits it into lines, converts each to
 * wide characters, fetches every glyph from FontChar's shared cache and measures the lines or
 * columns, fixing the image size including the spread. getData then draws the glyphs once into an
 * unspread buffer and, when the spread is not 1, stretches it to the final width. setInfo and
 * setSpread must come before setText, and the drawn image stays until the next setText.
 */
#include "FontText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "FontChar.h"
#include "Log.h"

namespace {

// Clamps to 0..65535 so a negative or oversized pixel extent never wraps.
uint16_t toUint16(long value) {
    return static_cast<uint16_t>(std::clamp<long>(value, 0, std::numeric_limits<uint16_t>::max()));
}

// Start of a line (or column) of `extent` pixels within `total` pixels.
int alignedStart(TEXT_ALIGNMENT alignment, int total, int extent) {
    if (alignment == TEXT_ALIGNMENT_END) return total - extent;
    // Centring truncates: a 41-pixel line in 100 pixels starts at 29.
    if (alignment == TEXT_ALIGNMENT_CENTER) return static_cast<int>((total - extent) * 0.5);
    return 0;
}

// UTF-8 to wide characters through UTF-16; malformed bytes become U+FFFD and
// a surrogate pair becomes the one character it encodes.
std::wstring toWide(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first call only sizes the output and leaves an overflow status, hence the reset; one
    // more unit is left for the terminator.
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    std::vector<UChar> units(static_cast<size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    std::wstring wide;
    if (U_FAILURE(status)) {
        K7D_LOG_ERROR("UTF-8 conversion failed:", u_errorName(status));
        return wide;
    }
    for (int32_t i = 0; i < length;) {
        UChar32 code = 0;
        // U16_NEXT joins a surrogate pair into one code point, so the wide string can be shorter
        // than the UTF-16 units.
        U16_NEXT(units.data(), i, length, code);
        wide.push_back(static_cast<wchar_t>(code));
    }
    return wide;
}

}  // namespace

void FontText::setBaseFont(const std::string& path) { FontChar::setBaseFont(path); }

void FontText::setInfo(const std::string& path, double size, bool horizontal, TEXT_ALIGNMENT alignment,
                       FT_Face face) {
    m_fontPath = path;
    m_size = size;
    m_horizontal = horizontal;
    m_alignment = alignment == TEXT_ALIGNMENT_DEFAULT ? TEXT_ALIGNMENT_CENTER : alignment;
    m_face = face;
}

// The limit applies when the spread is set: with limit 0.8, 0.5 becomes 0.8; a later setLimit
// leaves the current spread as it is.
void FontText::setSpread(float spread) { m_spread = std::max(spread, m_limit); }

void FontText::setLimit(float limit) { m_limit = limit; }

void FontText::setText(const std::string& text) {
    // A fresh image with empty data makes the next getData draw again.
    m_bInfo = _TEXT_BITMAP_INFO();
    getWide(text);
    measure();
}

void FontText::getWide(const std::string& text) {
    m_lines.clear();
    if (text.empty()) return;
    size_t start = 0;
    // Splits at every '\n': ab\n\ncd gives ab, an empty line and cd, and a trailing '\n' gives a
    // final empty line; an empty text gives no lines.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        m_lines.push_back(toWide(text.substr(start, end - start)));
        start = end + 1;
    }
    m_lines.push_back(toWide(text.substr(start)));
}

void FontText::measure() {
    // Columns are reversed so the first line is drawn rightmost, since columns advance to the
    // right.
    if (!m_horizontal) std::reverse(m_lines.begin(), m_lines.end());
    m_glyphs.assign(m_lines.size(), {});
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_glyphs[i].reserve(m_lines[i].size());
        for (wchar_t ch : m_lines[i]) m_glyphs[i].push_back(FontChar::getGlyph(m_face, m_fontPath, m_size, ch));
    }
    m_lineWidth.clear();
    m_lineHeight.clear();
    m_lineAscent.clear();
    m_lineDescent.clear();
    // The spacing between lines or glyphs is a tenth of the size, truncated: size 24 gives 2.
    const int gap = static_cast<int>(m_size / 10);
    int width = 0;
    int height = 0;
    if (m_horizontal) {
        measureHorizontal(gap, width, height);
    } else {
        measureVertical(gap, width, height);
    }
    m_unspreadWidth = toUint16(width);
    // The spread width adds 1 and truncates: 100 pixels at spread 1.2 give 121.
    m_bInfo.width = m_spread != 1.0f ? toUint16(static_cast<long>(m_spread * width + 1)) : m_unspreadWidth;
    m_bInfo.height = toUint16(height);
    K7D_LOG_DEBUG("m_bInfo->width", m_bInfo.width);
    K7D_LOG_DEBUG("m_bInfo->height", m_bInfo.height);
}

void FontText::measureHorizontal(int gap, int& width, int& height) {
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const std::vector<Glyph>& line = m_glyphs[i];
        // The gap goes before each non-empty line after the first; an empty line takes the font
        // size as its height. Two lines of ascent 18 and descent 5 with gap 2 are 48 high.
        if (i > 0 && !line.empty()) height += gap;
        int lineWidth = 0, ascent = 0, descent = 0;
        for (const Glyph& glyph : line) {
            lineWidth += glyph->width;
            ascent = std::max<int>(ascent, glyph->ascent);
            descent = std::max<int>(descent, glyph->descent);
        }
        m_lineWidth.push_back(toUint16(lineWidth));
        m_lineAscent.push_back(toUint16(ascent));
        m_lineDescent.push_back(toUint16(descent));
        width = std::max(width, lineWidth);
        height += line.empty() ? static_cast<int>(m_size) : ascent + descent;
    }
}

void FontText::measureVertical(int gap, int& width, int& height) {
    for (const std::vector<Glyph>& column : m_glyphs) {
        // An empty column is the font size wide; a column is as wide as its widest glyph and as
        // tall as its glyph boxes plus the gaps between them.
        int columnWidth = column.empty() ? static_cast<int>(m_size) : 0;
        int columnHeight = 0;
        for (size_t j = 0; j < column.size(); ++j) {
            if (j > 0) columnHeight += gap;
            columnHeight += column[j]->ascent + column[j]->descent;
            columnWidth = std::max<int>(columnWidth, column[j]->width);
        }
        m_lineWidth.push_back(toUint16(columnWidth));
        m_lineHeight.push_back(toUint16(columnHeight));
        width += columnWidth;
        height = std::max(height, columnHeight);
    }
}

const _TEXT_BITMAP_INFO& FontText::getData(TEXT_ALIGNMENT alignment) {
    // Drawn once per setText: a later call with another alignment returns the same image.
    if (!m_bInfo.data.empty()) return m_bInfo;
    if (alignment == TEXT_ALIGNMENT_DEFAULT) alignment = m_alignment;
    m_bInfo.data.assign(static_cast<size_t>(m_unspreadWidth) * m_bInfo.height, 0);
    if (m_bInfo.data.empty()) return m_bInfo;
    const int gap = static_cast<int>(m_size / 10);
    if (m_horizontal) {
        drawHorizontal(alignment, gap);
    } else {
        drawVertical(alignment, gap);
    }
    if (m_spread != 1.0f) spreadText();
    return m_bInfo;
}

void FontText::drawHorizontal(TEXT_ALIGNMENT alignment, int gap) {
    int y = 0;
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        int x = alignedStart(alignment, m_unspreadWidth, m_lineWidth[i]);
        int bitmapHeight = 0;
        for (const Glyph& glyph : m_glyphs[i]) {
            // Glyphs share the line's base line: with line ascent 18, a glyph of ascent 12 starts
            // 6 rows down.
            drawGlyph(glyph, x, y + m_lineAscent[i] - glyph->ascent, bitmapHeight);
            x += glyph->width;
        }
        y += m_glyphs[i].empty() ? static_cast<int>(m_size) : m_lineAscent[i] + m_lineDescent[i] + gap;
    }
}

void FontText::drawVertical(TEXT_ALIGNMENT alignment, int gap) {
    int x = 0;
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        int y = alignedStart(alignment, m_bInfo.height, m_lineHeight[i]);
        for (size_t j = 0; j < m_glyphs[i].size(); ++j) {
            const Glyph& glyph = m_glyphs[i][j];
            if (j > 0) y += gap;
            int bitmapHeight = 0;
            // Each glyph is centred in its column, and the column advances by the glyph's bitmap
            // height.
            drawGlyph(glyph, x + static_cast<int>((m_lineWidth[i] - glyph->width) * 0.5), y, bitmapHeight);
            y += bitmapHeight;
        }
        x += m_lineWidth[i];
    }
}

// Copies the glyph's coverage with its top-left corner at (x, y); pixels
// outside the image are dropped. Reports the bitmap's row count.
void FontText::drawGlyph(const Glyph& glyph, int x, int y, int& bitmapHeight) {
    bitmapHeight = std::max<int>(glyph->height, 0);
    const std::vector<uint8_t>& coverage = glyph->coverage;
    if (bitmapHeight == 0 || coverage.empty()) return;
    const int stride = glyph->stride;
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min<int>(stride, m_unspreadWidth - x);
    for (int k = std::max(0, -y); k < bitmapHeight && y + k < m_bInfo.height; ++k) {
        const uint8_t* source = coverage.data() + static_cast<size_t>(k) * stride;
        uint8_t* row = m_bInfo.data.data() + static_cast<size_t>(y + k) * m_unspreadWidth;
        // Keeping the larger coverage stops overlapping glyph boxes from erasing each other.
        for (int l = firstColumn; l < endColumn; ++l) row[x + l] = std::max(row[x + l], source[l]);
    }
}

// Stretches the image to the spread width by linear interpolation between
// neighbouring columns; the first and last columns stay blank.
void FontText::spreadText() {
    const int oldWidth = m_unspreadWidth;
    const int newWidth = m_bInfo.width;
    std::vector<uint8_t> spread(static_cast<size_t>(newWidth) * m_bInfo.height, 0);
    for (int i = 1; i < newWidth - 1; ++i) {
        // Each new column samples source position u = i * old / new: old 100, new 121, column 60
        // gives u 49.59, so 0.59 of column 50 plus 0.41 of column 49.
        const double u = static_cast<double>(i) * oldWidth / newWidth;
        const int f = static_cast<int>(std::floor(u));
        const double g = u - f;
        if (f >= oldWidth) continue;
        for (int row = 0; row < m_bInfo.height; ++row) {
            const uint8_t* old = m_bInfo.data.data() + static_cast<size_t>(row) * oldWidth;
            // Past the last source column the neighbour counts as blank.
            const double next = f + 1 < oldWidth ? old[f + 1] : 0;
            spread[static_cast<size_t>(row) * newWidth + i] = static_cast<uint8_t>(g * next + (1 - g) * old[f]);
        }
    }
    // The buffer now has the spread width, matching m_bInfo.width.
    m_bInfo.data.swap(spread);
}

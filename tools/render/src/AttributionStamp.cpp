/*
 * Draws attribution texts into the bottom-right corner of an RGBA image. TextDecorate renders each
 * line into a Plate from a style of size, colour, font, backing, padding and corner radius, all
 * scaled by density / 160. lines, appendWords and fits choose the line breaks by rendering
 * candidate lines and comparing their widths. draw then stacks the plates upward from the
 * bottom-right corner, an inset apart, and blends each one into the image.
 */
#include "AttributionStamp.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "K7DataAnc.h"
#include "K7DataAns.h"
#include "K7DataCnr.h"
#include "K7DataCtg.h"
#include "K7DataDtp.h"
#include "K7DataMgn.h"
#include "K7DataPyc.h"
#include "TextDecorate.h"

namespace tolkmaps::render {

namespace {

// Sizes in pixels of a 1x image.
const double kTextSize = 11;
const double kPaddingX = 4;
const double kPaddingY = 2;
const double kCornerRadius = 3;
// Gap between the stamp and the image's edges, and between its lines.
const double kInset = 3;

const _K7D_STR_COLOR kTextColour{51, 51, 51, 255};
const _K7D_STR_COLOR kBackingColour{255, 255, 255, 217};
// Joins texts that share a line: space, middle dot, space.
const char* const kSeparator = " \u00b7 ";

template <typename Record, typename Value>
void addRecord(K7DataCtg& style, const Value& value) {
    // Each record is made with new and handed to the style through addContents.
    auto* record = new Record();
    record->editContents() = value;
    style.addContents(record);
}

// Rounds half away from zero: at density 240 (scale 1.5) the inset of 3 becomes 5 and the text
// size of 11 becomes 17.
uint16_t pixels(double size, double scale) { return static_cast<uint16_t>(std::lround(size * scale)); }

}  // namespace

// At density 320 the scale is 2.0, which doubles every size.
AttributionStamp::AttributionStamp(const std::string& fontPath, int density)
    : m_fontPath(fontPath), m_scale(density / 160.0) {}

AttributionStamp::Box AttributionStamp::draw(const std::vector<std::string>& texts, std::vector<uint8_t>& rgba,
                                             int width, int height) const {
    const int inset = pixels(kInset, m_scale);
    std::vector<Plate> plates;
    // Lines may be as wide as the image less one inset on each side.
    for (const std::string& line : lines(texts, width - 2 * inset)) {
        Plate made = plate(line);
        // Plates with no area, such as one for text that renders nothing, are dropped.
        if (made.width > 0 && made.height > 0) plates.push_back(std::move(made));
    }
    if (plates.empty()) return Box();
    Box box;
    int bottom = height - inset;
    // Walks the lines from the last, so the last line sits at the bottom and earlier ones stack
    // above it, each right-aligned. A 200 x 15 plate in a 1024 x 768 image at scale 1 goes at left
    // 821 and top 750, and the next plate's bottom is 747.
    for (auto plate = plates.rbegin(); plate != plates.rend(); ++plate) {
        const int left = width - inset - plate->width;
        const int top = bottom - plate->height;
        blend(*plate, left, top, rgba, width, height);
        box.width = std::max(box.width, plate->width);
        bottom = top - inset;
    }
    box.left = width - inset - box.width;
    // After the loop, bottom lies one inset above the topmost plate, so adding the inset back
    // gives that plate's top. The box is as wide as the widest plate.
    box.top = bottom + inset;
    box.height = height - inset - box.top;
    return box;
}

AttributionStamp::Plate AttributionStamp::plate(const std::string& line) const {
    K7DataCtg style;
    addRecord<K7DataAns>(style, pixels(kTextSize, m_scale));
    addRecord<K7DataAnc>(style, kTextColour);
    addRecord<K7DataDtp>(style, m_fontPath);
    addRecord<K7DataPyc>(style, kBackingColour);
    K7D_STR_POSITION<uint16_t> padding;
    padding.x = pixels(kPaddingX, m_scale);
    padding.y = pixels(kPaddingY, m_scale);
    addRecord<K7DataMgn>(style, padding);
    // The corner radius stays a float, unlike the rounded pixel sizes above.
    addRecord<K7DataCnr>(style, static_cast<float>(kCornerRadius * m_scale));
    TextDecorate decorate;
    decorate.setInfo(&style);
    decorate.setText(line);
    // blend reads this data as RGBA rows of width pixels each.
    return Plate{decorate.getWidth(), decorate.getHeight(), decorate.getData()};
}

// The texts in order, joined on one line while it stays within `widest`
// pixels; a text too long for a line of its own breaks between words.
std::vector<std::string> AttributionStamp::lines(const std::vector<std::string>& texts, int widest) const {
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        // A text joins the current line when the joined result still fits. Otherwise it opens a
        // line of its own if it fits alone, or else it is broken into words.
        if (!lines.empty() && fits(lines.back() + kSeparator + text, widest)) {
            lines.back() += kSeparator + text;
        } else if (fits(text, widest)) {
            lines.push_back(text);
        } else {
            appendWords(text, widest, lines);
        }
    }
    return lines;
}

void AttributionStamp::appendWords(const std::string& text, int widest, std::vector<std::string>& lines) const {
    std::istringstream words(text);
    std::string word;
    bool first = true;
    while (words >> word) {
        // The first word always opens a new line rather than joining the previous text's line;
        // later words join while they fit. A single word wider than widest still gets a line, and
        // blend clips it at the image's edge. A text with no words adds nothing.
        if (!first && fits(lines.back() + " " + word, widest)) {
            lines.back() += " " + word;
        } else {
            lines.push_back(word);
        }
        first = false;
    }
}

// Measures by rendering the whole plate, so the width includes the padding on both sides.
bool AttributionStamp::fits(const std::string& line, int widest) const { return plate(line).width <= widest; }

// Lays the plate over the image with its alpha, clipped to the image.
void AttributionStamp::blend(const Plate& plate, int left, int top, std::vector<uint8_t>& rgba, int width,
                             int height) {
    // Starting at -top or -left skips plate rows and columns that lie above or left of the image;
    // the bounds on top + y and left + x stop at its other edges.
    for (int y = std::max(0, -top); y < plate.height && top + y < height; ++y) {
        for (int x = std::max(0, -left); x < plate.width && left + x < width; ++x) {
            const uint8_t* source = &plate.pixels[(static_cast<size_t>(y) * plate.width + x) * 4];
            uint8_t* target = &rgba[(static_cast<size_t>(top + y) * width + left + x) * 4];
            const double alpha = source[3] / 255.0;
            for (int channel = 0; channel < 3; ++channel) {
                // Over-blends only the colour channels and leaves the image's alpha bytes as they
                // are; with the backing's alpha of 217, white over black gives 217.
                target[channel] = static_cast<uint8_t>(std::lround(source[channel] * alpha + target[channel] * (1 - alpha)));
            }
        }
    }
}

}  // namespace tolkmaps::render

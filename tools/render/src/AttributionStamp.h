#ifndef TOLKMAPS_RENDER_ATTRIBUTIONSTAMP_H
#define TOLKMAPS_RENDER_ATTRIBUTIONSTAMP_H

#include <cstdint>
#include <string>
#include <vector>

namespace tolkmaps::render {

// The attribution of the data in view, drawn into a snapshot's bottom-right
// corner: small dark text on a light, slightly see-through backing, sized for
// the image's density. The texts share a line, joined by " · ", while it
// fits the image; the rest go on lines above it, and a text too long for a
// line by itself is broken between words.
class AttributionStamp {
public:
    // Where the stamp lies in the image, in pixels from the top-left corner;
    // all 0 when nothing was drawn.
    struct Box {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // `fontPath` is the label font; `density` the image's dots per inch (160
    // for a 1x image).
    AttributionStamp(const std::string& fontPath, int density);

    // Draws `texts` over the RGBA image of width x height pixels (rows top
    // down); nothing when there are none.
    Box draw(const std::vector<std::string>& texts, std::vector<uint8_t>& rgba, int width, int height) const;

private:
    // A plate holds one line: its text on the rounded backing.
    struct Plate {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };

    Plate plate(const std::string& line) const;
    std::vector<std::string> lines(const std::vector<std::string>& texts, int widest) const;
    void appendWords(const std::string& text, int widest, std::vector<std::string>& lines) const;
    bool fits(const std::string& line, int widest) const;
    static void blend(const Plate& plate, int left, int top, std::vector<uint8_t>& rgba, int width, int height);

    std::string m_fontPath;
    // Image pixels per pixel of a 1x image.
    double m_scale;
};

}  // namespace tolkmaps::render

#endif

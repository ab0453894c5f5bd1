#ifndef TOLKMAPS_K7D_FONTCHAR_H
#define TOLKMAPS_K7D_FONTCHAR_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FontInfo.h"
#include "GlyphCache.h"

// One character of a label: picks the face that has it (the label font, else
// the first fallback font that has it, else the label font's missing-glyph
// shape), measures it and copies its coverage. Each character is rendered
// once per face and size and kept in a bounded glyph cache shared by every
// caller. Every call holds one process-wide lock, so any thread may call.
class FontChar {
public:
    // Appends a fallback font path; the glyph cache starts over, since a
    // character may now come from that font.
    static void setBaseFont(const std::string& path);

    // The rendered character, from the glyph cache or rendered and kept
    // there. `face` may be null: `path` is opened then. A glyph made without
    // any face (the file cannot be opened) is handed out but not kept.
    static std::shared_ptr<const GlyphImage> getGlyph(FT_Face face, const std::string& path, double size,
                                                     wchar_t ch);
    // Byte limit of the glyph cache (8 MiB unless set); the oldest glyphs go
    // first when it is lowered.
    static void setCacheLimit(size_t bytes);
    // Bytes the cached glyphs take now.
    static size_t cacheBytes();

    // Box of the character in pixels: width (the glyph width, or the advance
    // for blank glyphs, plus 1 pixel of spacing), height, ascent above and
    // descent below the base line. `face` may be null: `path` is opened then.
    static void getSize(FT_Face face, const std::string& path, double size, wchar_t ch, int16_t& width,
                        int16_t& height, int16_t& ascent, int16_t& descent);
    // Coverage of the character: (glyph width + 1) x glyph height bytes,
    // row-major, the last column blank.
    static void getData(FT_Face face, const std::string& path, double size, std::vector<uint8_t>& data,
                        wchar_t ch);

private:
    static bool setUp(FT_Face face, const std::string& path, double size, wchar_t ch);
    static std::shared_ptr<const GlyphImage> render();
    static void copyBitmap(const FT_Bitmap& bitmap, int width, int height, std::vector<uint8_t>& data);

    static FontInfo m_fontInfo;
    static std::vector<std::string> m_vFontPath;
    static GlyphCache m_cache;
    // Guards the font list, the face set up and the glyph cache. Innermost: taken
    // alone or inside the text rasterization lock of the label atlases.
    static std::mutex m_mutex;
};

#endif

#ifndef TOLKMAPS_K7D_ATLASIMAGECTRL_H
#define TOLKMAPS_K7D_ATLASIMAGECTRL_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "TextAtlasInfo.h"

class K7DataIu1;

// One image waiting to be packed: its size with the one-pixel border on each
// side, where it came from, and the result slot reserved for it.
struct _SORT_STR_SIZE {
    uint16_t w = 0;
    uint16_t h = 0;
    uint64_t key = 0;
    uint64_t index = 0;
    const K7DataIu1* image = nullptr;
    size_t slot = 0;
};

// A rectangle of an atlas, in atlas pixels.
struct _PIXEL_STR_BOX {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t w = 0;
    uint16_t h = 0;
};

// One atlas row copies row `row` of `image`, starting at atlas column `x`
// with the repeated first pixel and ending with the repeated last pixel.
struct _PIXEL_STR_POSINFO {
    const K7DataIu1* image = nullptr;
    uint16_t row = 0;
    uint16_t x = 0;
};

// Packs groups of RGBA images (4 samples per pixel) into atlas images whose
// sides are powers of two up to 1024 pixels: square, each the smallest that
// holds its images, or cut short under its last row of images. Each image
// is surrounded by a one-pixel border
// repeating its edge pixels, and padded images stay one pixel apart. The
// object is reusable and keeps no state between calls; one caller at a time.
class AtlasImageCtrl {
public:
    static constexpr uint16_t MAX_ATLAS_SIDE = 1024;
    static constexpr uint16_t MAX_IMAGE_SIDE = 1020;

    using ImageMap = std::map<uint64_t, std::vector<K7DataIu1*>>;

    virtual ~AtlasImageCtrl() = default;

    // Packs every image of `images` (keys ascending, each group in vector
    // order). Appends one placement per accepted image to `infos` (the image
    // proper, inside its border) and the new atlas images, owned by the
    // caller, to `atlases`. Null images are skipped; images wider or taller
    // than 1020 pixels, and images whose samples do not hold width x height
    // RGBA pixels, are refused with a log line and get no placement.
    // `square`: each atlas is as high as wide; otherwise only as high as
    // the power of two that holds its rows.
    void makeAtlas(const ImageMap& images, std::vector<_TextAtlasInfo>& infos,
                   std::vector<K7DataIu1*>& atlases, bool square = true);

private:
    // Where shelve put a waiting image: its index in m_waiting and its
    // padded rectangle.
    struct Shelved {
        size_t waiting;
        _PIXEL_STR_BOX box;
    };

    // Puts the acceptable images into m_waiting, tallest first, and reserves
    // their result slots in `infos`.
    void preprocessing(const ImageMap& images, std::vector<_TextAtlasInfo>& infos);
    // Fills one atlas with waiting images; false when none could be placed.
    bool packOneAtlas(std::vector<_TextAtlasInfo>& infos, std::vector<K7DataIu1*>& atlases);
    // The smallest atlas side at which shelve places every waiting image;
    // the largest side when none does.
    uint16_t fittingSide() const;
    // Lays the waiting images, in order, into rows across a side x side
    // atlas, each row as tall as its first image; an image that no longer
    // fits is passed over. Answers the places of those that fit.
    std::vector<Shelved> shelve(uint16_t side) const;
    void place(const _SORT_STR_SIZE& entry, uint16_t x, uint16_t y, std::vector<_TextAtlasInfo>& infos);
    void putPixelPosInfo(const _SORT_STR_SIZE& entry, uint16_t x, uint16_t y);
    K7DataIu1* setAtlasPixel() const;
    static void replaceIml(_TextAtlasInfo& info);
    static bool isPackable(const K7DataIu1& image);
    void clearWorkingState();

    std::vector<_SORT_STR_SIZE> m_waiting;

    // The atlas being filled: its width and height, its number in the
    // output vector and the image rows each of its rows copies.
    bool m_square = true;
    uint16_t m_atlasSide = 0;
    uint16_t m_atlasHeight = 0;
    uint16_t m_atlasNumber = 0;
    std::vector<std::vector<_PIXEL_STR_POSINFO>> m_rows;
};

#endif

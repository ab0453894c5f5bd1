#ifndef TOLKMAPS_K7D_K7DATATILE_H
#define TOLKMAPS_K7D_K7DATATILE_H

#include <cstddef>
#include <string>

class K7DataGroup;

// The layout of a decoded tile, the one place that knows it:
//
//   "ctg" tile
//     child 0, "ctg" header: the "qak" quad key
//     child 1, "ctg" body: its "ctg" children are the sections, by position
//       indoor (language codes where there is no indoor data), background,
//       ground, points
//
// Lookups only read, so that label workers and the render thread may read one
// cached tile at the same time. A const tile yields its sections as records
// of its own: the tile's owner decides who may change them.
class K7DataTile {
public:
    enum Section : size_t {
        INDOOR_SECTION,
        BACKGROUND_SECTION,
        GROUND_SECTION,
        POINT_SECTION,
        SECTION_COUNT
    };

    // Positions of the header and the body among the tile's children.
    static constexpr size_t HEADER_CHILD = 0;
    static constexpr size_t BODY_CHILD = 1;
    // Tag of the tile, its header, body and sections.
    static constexpr const char* GROUP_TAG = "ctg";
    // Tag of the quad key in the header.
    static constexpr const char* QUAD_KEY_TAG = "qak";

    // The tile's header or body, or null (also for a null tile).
    static K7DataGroup* header(const K7DataGroup* tile);
    static K7DataGroup* body(const K7DataGroup* tile);
    // A section of the tile's body, or null.
    static K7DataGroup* section(const K7DataGroup* tile, Section section);
    // The quad key in the tile's header; empty when there is none.
    static std::string quadKey(const K7DataGroup* tile);
    // The index-th "ctg" child of `group` in content order, or null.
    static K7DataGroup* category(const K7DataGroup& group, size_t index);
};

#endif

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
// Lookups walk content lists only, never a group's tag index (which remembers
// the tags it is asked for), so that label workers and the render thread may
// read one cached tile at the same time.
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
    static K7DataGroup* header(K7DataGroup* tile);
    static K7DataGroup* body(K7DataGroup* tile);
    // A section of the tile's body, or null.
    static K7DataGroup* section(K7DataGroup* tile, Section section);
    // The quad key in the tile's header; empty when there is none.
    static std::string quadKey(K7DataGroup* tile);
    // The index-th "ctg" child of `group` in content order, or null.
    static K7DataGroup* category(K7DataGroup& group, size_t index);
};

#endif

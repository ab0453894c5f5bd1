#ifndef TOLKMAPS_DRAW_POLYLINESHADER_H
#define TOLKMAPS_DRAW_POLYLINESHADER_H

#include "ColoredShader.h"

namespace qiv {

// Positions only, one colour per draw call ("vColor"); drawn as GL lines.
class PolylineShader : public ColoredShader {
public:
    PolylineShader();
};

}  // namespace qiv

#endif

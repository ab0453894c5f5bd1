#ifndef TOLKMAPS_DRAW_POLYGONSHADER_H
#define TOLKMAPS_DRAW_POLYGONSHADER_H

#include "ColoredShader.h"

namespace qiv {

// Filled triangles, one colour per draw call ("vColor").
class PolygonShader : public ColoredShader {
public:
    PolygonShader();
};

}  // namespace qiv

#endif

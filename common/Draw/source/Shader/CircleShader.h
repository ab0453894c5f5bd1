#ifndef TOLKMAPS_DRAW_CIRCLESHADER_H
#define TOLKMAPS_DRAW_CIRCLESHADER_H

#include "ColoredShader.h"

namespace qiv {

// Triangles with a colour per vertex ("aColor").
class CircleShader : public ColoredShader {
public:
    CircleShader();
};

}  // namespace qiv

#endif

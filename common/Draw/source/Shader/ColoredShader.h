#ifndef TOLKMAPS_DRAW_COLOREDSHADER_H
#define TOLKMAPS_DRAW_COLOREDSHADER_H

#include "BaseShader.h"

namespace qiv {

// A program with positions and a colour and nothing else: the colour is a
// uniform for the whole draw call or an attribute per vertex.
class ColoredShader : public BaseShader {
public:
    enum ColorSource { UNIFORM_COLOR, VERTEX_COLOR };

    bool initializeProgram() override;

    GLint getColorID() const { return m_color; }

protected:
    // Positions only, placed by the view and the z-index.
    static const char* const kFlatVertexMain;

    // The sources stay with the caller; `colorName` names the colour location.
    ColoredShader(const char* vertexMain, const char* fragmentSource, ColorSource source,
                  const char* colorName);

private:
    const char* m_vertexMain;
    const char* m_fragmentSource;
    ColorSource m_colorSource;
    const char* m_colorName;
    GLint m_color = -1;
};

}  // namespace qiv

#endif

#ifndef TOLKMAPS_DRAW_GLOBJECTDRAWER_H
#define TOLKMAPS_DRAW_GLOBJECTDRAWER_H

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BaseShader.h"
#include "CoordTypes.h"
#include "Mutex.h"
#include "ViewMatrices.h"

namespace qiv {

// Turns one batch of vertex data into one OpenGL ES 2.0 draw call with the
// program of its kind. The draw controller owns one drawer per kind, loads it
// with an object's arrays, colour and z-index and calls draw; every drawer
// keeps its own copy of the camera and the view matrices derived from it.
// Positions are floats in world units relative to the frame origin.
//
// Every call runs on the render thread with the GL context current. The
// drawers own no GL objects: buffers and textures are only named here.
class GLObjectDrawer {
public:
    GLObjectDrawer();
    virtual ~GLObjectDrawer() = default;
    GLObjectDrawer(const GLObjectDrawer&) = delete;
    GLObjectDrawer& operator=(const GLObjectDrawer&) = delete;

    // Keeps the program (the drawer's own class is picked by initialize).
    bool setShaderProgram(const std::shared_ptr<BaseShader>& program);
    // Takes the kept program as the drawer's own program class; false (and no
    // program, so draw refuses) when it is of another class.
    virtual bool initialize() = 0;
    // New window size (pixels) and pixel factor (dpi / 326); recomputes the view.
    virtual void update(int width, int height, double pixelFactor);
    // Issues the draw call; true when it drew. Takes GLObjectDrawer::mtx where
    // the kind says so: the caller must not hold it.
    virtual bool draw() = 0;
    // The GL texture to sample; drawers without a texture ignore it.
    virtual void setTextureID(unsigned texture);
    // Pixel offset of a single sprite (2 floats, y down); only sprites use it.
    virtual void setPixelOffset(const std::shared_ptr<float>& offset);
    // Width of GL lines in pixels; only the plain line drawer uses it.
    virtual void setLineWidth(float width);
    // The camera relative to the frame origin (z: its height) with the bearing
    // and tilt values in degrees, as the draw controller passes them (the
    // camera's bearing and tilt negated). The tilt value is held to [-60, 0].
    // Recomputes the view.
    virtual void setCameraPosition(const GLCoord& camera, double bearingValue, double tiltValue);
    // Stores the window size without recomputing the view.
    virtual void setWindowSize(int width, int height);
    // Sets the viewport and recomputes the matrices from the stored camera,
    // window size and pixel factor.
    virtual void updateView();
    // Sprite size or count, by kind; ignored by the others.
    virtual void setPointSize(const float& size);
    // Drawing order, already scaled by the caller; uploaded as "uZIndex".
    virtual void setZIndex(float zIndex);

    // RGBA in 0 .. 1 (4 floats), shared with the object that owns it.
    void setColor(const std::shared_ptr<float>& color) { m_color = color; }
    // Position of a single sprite (3 floats).
    void setVertices(const std::shared_ptr<float>& vertices) { m_vertices = vertices; }
    // Client-side positions, x, y, z per vertex (copied).
    void setVertexArray(const std::vector<float>& vertices) { m_vertexArray = vertices; }
    // Client-side 16-bit indices into the vertex arrays (copied).
    void setIndexArray(const std::vector<uint16_t>& indices) { m_indexArray = indices; }
    void setVertexCount(int count) { m_vertexCount = count; }
    // GL primitive: GL_POINTS, GL_TRIANGLES, GL_TRIANGLE_FAN, ...
    void setDrawMode(GLenum mode) { m_drawMode = mode; }
    // GL buffer that the buffer-based kinds draw from.
    void setVertexBuffer(GLuint buffer) { m_vertexBuffer = buffer; }
    // Whether the draws that test depth do so (the default). Without, they
    // are drawn with depth testing off: for drawables that are drawn in the
    // order of their z-indices instead.
    void setDepthTested(bool tested) { m_depthTested = tested; }

    const std::array<float, 16>& getProjectionMatrix() const { return m_view.projection(); }
    const std::array<float, 16>& getModelViewMatrix() const { return m_view.modelView(); }
    const std::array<float, 16>& getProjectionRotationMatrix() const {
        return m_view.projectionRotation();
    }
    double getNear() const { return m_view.nearClip(); }
    double getFar() const { return m_view.farClip(); }
    const GLCoord& getCamera() const { return m_camera; }
    double getTiltValue() const { return m_tiltValue; }
    double getBearingValue() const { return m_bearingValue; }
    float getZIndex() const { return m_zIndex; }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }
    double getPixelFactor() const { return m_pixelFactor; }

    // The one GL mutex shared by all drawers and the draw controller. Taken inside
    // the engine's frame lock and UserDataController's lock; only the program build
    // and teardown locks (BaseShader) nest inside it.
    static Mutex mtx;

protected:
    // One vertex attribute of a draw: `size` floats per vertex read from
    // `data` (client memory, or a bufferField offset when the draw has a
    // buffer), or, `constant`, the one value at `data` (1 or 2 floats) for
    // every vertex. Locations the program does not use (-1) are skipped.
    struct VertexAttribute {
        GLint location;
        GLint size;
        GLsizei stride;
        const void* data;
        bool constant = false;
    };

    // What depth testing a draw does.
    enum class Depth {
        // Tested while drawing, off afterwards.
        TESTED,
        // Off for the draw.
        OFF,
        // Left as it stands.
        KEPT,
    };

    // One draw call, as the one drawing routine (run) issues it: the GL state
    // around it, where the vertices come from, the uniforms and the count.
    struct DrawCall {
        DrawCall(const BaseShader& drawProgram, const char* drawName)
            : program(drawProgram), name(drawName) {}

        const BaseShader& program;
        // Names the draw in the error check's log lines.
        const char* name;
        // Takes GLObjectDrawer::mtx for the draw.
        bool locks = true;
        // Source factor of the blend with GL_ONE_MINUS_SRC_ALPHA; GL_NONE
        // draws without blending.
        GLenum blendSource = GL_NONE;
        Depth depth = Depth::TESTED;
        // The GL buffer the attributes read from, with records of
        // `recordSize` bytes; 0 for client arrays.
        GLuint buffer = 0;
        size_t recordSize = 0;
        std::vector<VertexAttribute> attributes;
        // The kind's own uniforms; the view and depth are uploaded for it.
        std::function<void()> uniforms;
        // The texture sampled, on `textureUnit` (GL_TEXTURE0 + n); GL_NONE
        // for none.
        GLenum textureUnit = GL_NONE;
        GLuint texture = 0;
        // Client indices to draw; without them `count` vertices from the
        // first, at most the records the buffer holds.
        const std::vector<uint16_t>* indices = nullptr;
        GLsizei count = 0;
        // The primitive; without one, the drawer's draw mode.
        std::optional<GLenum> mode;
    };

    // The kept program as `Shader`, into `own`; false when it is not one.
    template <class Shader>
    bool adoptProgram(std::shared_ptr<Shader>& own) {
        own = std::dynamic_pointer_cast<Shader>(m_shaderProgram);
        return own != nullptr;
    }
    // A draw of the vertex count, at most the records of `recordSize` bytes
    // the vertex buffer holds, blended with the source alpha.
    DrawCall bufferCall(const BaseShader& program, const char* name, size_t recordSize) const;
    // Issues `call` (with the drawer's draw mode unless it names one) and
    // resets the state it set; answers true.
    bool run(const DrawCall& call) const;
    // The byte offset of a record field in the bound buffer, as a pointer.
    static const void* bufferField(size_t offset) { return reinterpret_cast<const void*>(offset); }
    // The vertex count, limited to the vertices the client array holds.
    GLsizei clientVertexCount() const;
    // True when every index names a vertex below `vertices`.
    bool indicesBelow(size_t vertices) const;

    std::shared_ptr<BaseShader> m_shaderProgram;
    std::shared_ptr<float> m_vertices;
    int m_vertexCount = 0;
    std::shared_ptr<float> m_pixelOffset;
    std::shared_ptr<float> m_color;
    GLuint m_vertexBuffer = 0;
    GLCoord m_camera;
    ViewMatrices m_view;
    GLenum m_drawMode = GL_POINTS;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    float m_zIndex = 0.0f;
    double m_pixelFactor = 0.0;
    std::vector<float> m_vertexArray;
    std::vector<uint16_t> m_indexArray;
    double m_tiltValue = 0.0;
    double m_bearingValue = 0.0;
    bool m_depthTested = true;

private:
    // The call's depth testing, untested when the drawer's draws are.
    Depth depthOf(const DrawCall& call) const;
    // run's work once the lock question is settled.
    bool issueWithState(const DrawCall& call) const;
    void setState(const DrawCall& call) const;
    void resetState(const DrawCall& call) const;
    // "uMVMatrix", "uPMatrix" and "uRotateOrigin" (the camera's ground point);
    // "uZIndex", "uNear" and "uFar".
    void uploadViewAndDepth(const BaseShader& shader) const;
    void issue(const DrawCall& call) const;
    static void enableAttribute(const VertexAttribute& attribute);
    // Records of `recordSize` bytes the bound GL_ARRAY_BUFFER holds.
    static GLsizei boundBufferRecords(size_t recordSize);
};

}  // namespace qiv

#endif

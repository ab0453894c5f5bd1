/*
 * Runs every drawer kind's draw through one path. A kind fills a DrawCall, and run optionally
 * takes the shared GL mutex, sets blend, depth, buffer and program, enables the attributes,
 * uploads the view and the kind's uniforms, binds the texture, issues the draw and then undoes
 * that state. The setters store the camera, tilt, window size and pixel factor, and updateView
 * turns them into the viewport and matrices.
 */
#include "GLObjectDrawer.h"

#include <algorithm>

#include "CoordsManager.h"
#include "GLCallCounter.h"
#include "GLErrorCheck.h"

namespace qiv {

namespace {

// Tilts steeper than this are drawn at this angle (drawers take the tilt negated).
const double kSteepestTilt = -CoordsManager::kMaxTilt;

}  // namespace

Mutex GLObjectDrawer::mtx;

GLObjectDrawer::GLObjectDrawer() {
    // Construction touches GL, so it takes the shared mutex; the viewport stays empty until
    // updateView sets it.
    MutexLock lock(mtx);
    glViewport(0, 0, 0, 0);
}

bool GLObjectDrawer::setShaderProgram(const std::shared_ptr<BaseShader>& program) {
    // No type check here; initialize's adoptProgram rejects a program of the wrong class.
    m_shaderProgram = program;
    return true;
}

void GLObjectDrawer::update(int width, int height, double pixelFactor) {
    m_windowWidth = width;
    m_windowHeight = height;
    m_pixelFactor = pixelFactor;
    updateView();
}

void GLObjectDrawer::setTextureID(unsigned) {}

void GLObjectDrawer::setPixelOffset(const std::shared_ptr<float>&) {}

void GLObjectDrawer::setLineWidth(float) {}

void GLObjectDrawer::setCameraPosition(const GLCoord& camera, double bearingValue,
                                       double tiltValue) {
    m_camera = camera;
    m_bearingValue = bearingValue;
    // Held between the steepest tilt and flat: a value steeper than kSteepestTilt becomes it, and
    // a positive value becomes 0.
    m_tiltValue = std::min(std::max(tiltValue, kSteepestTilt), 0.0);
    updateView();
}

void GLObjectDrawer::setWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
}

void GLObjectDrawer::updateView() {
    {
        // Only the viewport needs the GL mutex; the matrices are computed outside it.
        MutexLock lock(mtx);
        glViewport(0, 0, m_windowWidth, m_windowHeight);
    }
    m_view.compute(m_camera, m_tiltValue, m_bearingValue, m_windowWidth, m_windowHeight,
                   m_pixelFactor);
}

void GLObjectDrawer::setPointSize(const float&) {}

void GLObjectDrawer::setZIndex(float zIndex) {
    m_zIndex = zIndex;
}

GLObjectDrawer::DrawCall GLObjectDrawer::bufferCall(const BaseShader& program, const char* name,
                                                    size_t recordSize) const {
    DrawCall call(program, name);
    call.blendSource = GL_SRC_ALPHA;
    call.buffer = m_vertexBuffer;
    call.recordSize = recordSize;
    call.count = m_vertexCount;
    return call;
}

bool GLObjectDrawer::run(const DrawCall& call) const {
    if (!call.locks) return issueWithState(call);
    MutexLock lock(mtx);
    return issueWithState(call);
}

bool GLObjectDrawer::issueWithState(const DrawCall& call) const {
    // The order matters: setState binds the program before any glUniform, since uniforms go to the
    // program in use, and attribute pointers are read against the buffer it binds.
    setState(call);
    for (const VertexAttribute& attribute : call.attributes) enableAttribute(attribute);
    uploadViewAndDepth(call.program);
    if (call.uniforms) call.uniforms();
    if (call.textureUnit != GL_NONE) {
        glActiveTexture(call.textureUnit);
        glBindTexture(GL_TEXTURE_2D, call.texture);
        GLCallCounter::countTextureBind();
    }
    issue(call);
    resetState(call);
    // Always answers true; GL errors are only drained under the call's name.
    GLErrorCheck::drain(call.name);
    return true;
}

void GLObjectDrawer::setState(const DrawCall& call) const {
    // Blending is switched on or off on every draw, and each switch counts as a toggle.
    GLCallCounter::switchCapability(GL_BLEND, call.blendSource != GL_NONE);
    if (call.blendSource != GL_NONE) {
        // Alpha adds up as coverage: over an opaque pixel the result stays
        // opaque, however often the pixel is blended.
        glBlendFuncSeparate(call.blendSource, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const Depth depth = depthOf(call);
    // KEPT leaves depth testing as the previous draw left it.
    if (depth != Depth::KEPT) GLCallCounter::switchCapability(GL_DEPTH_TEST, depth == Depth::TESTED);
    // Client arrays are read only with no buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, call.buffer);
    // With no element buffer bound, glDrawElements reads the indices from client memory.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(call.program.getProgramID());
    GLCallCounter::countProgramBind();
}

void GLObjectDrawer::resetState(const DrawCall& call) const {
    for (const VertexAttribute& attribute : call.attributes) {
        if (attribute.location >= 0)
            glDisableVertexAttribArray(static_cast<GLuint>(attribute.location));
    }
    if (call.textureUnit != GL_NONE) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        GLCallCounter::countTextureBind();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Blending and a tested depth are switched off again, so the next draw starts from off; an OFF
    // draw leaves depth testing off.
    if (call.blendSource != GL_NONE) GLCallCounter::switchCapability(GL_BLEND, false);
    if (depthOf(call) == Depth::TESTED) GLCallCounter::switchCapability(GL_DEPTH_TEST, false);
    glUseProgram(0);
    GLCallCounter::countProgramBind();
}

GLObjectDrawer::Depth GLObjectDrawer::depthOf(const DrawCall& call) const {
    // setDepthTested(false) turns every TESTED call into OFF, while OFF and KEPT calls pass as
    // they are.
    return call.depth == Depth::TESTED && !m_depthTested ? Depth::OFF : call.depth;
}

void GLObjectDrawer::uploadViewAndDepth(const BaseShader& shader) const {
    glUniformMatrix4fv(shader.getModelViewMatrixID(), 1, GL_FALSE, m_view.modelView().data());
    glUniformMatrix4fv(shader.getProjectionID(), 1, GL_FALSE, m_view.projection().data());
    glUniform2f(shader.getRotateinOriginID(), static_cast<float>(m_camera.x),
                static_cast<float>(m_camera.y));
    // Programs without depth have no such locations (-1), which GL skips.
    glUniform1f(shader.getZIndexID(), m_zIndex);
    glUniform1f(shader.getNearID(), static_cast<float>(m_view.nearClip()));
    glUniform1f(shader.getFarID(), static_cast<float>(m_view.farClip()));
}

void GLObjectDrawer::issue(const DrawCall& call) const {
    GLCallCounter::countDraw();
    // A mode on the call, such as the atlas drawer's GL_TRIANGLES, wins over the drawer's draw
    // mode.
    const GLenum mode = call.mode.value_or(m_drawMode);
    if (call.indices) {
        // With indices, their count is drawn and `count` is unused.
        glDrawElements(mode, static_cast<GLsizei>(call.indices->size()), GL_UNSIGNED_SHORT,
                       call.indices->data());
        return;
    }
    GLsizei count = std::max(call.count, 0);
    // A 240-byte buffer of 24-byte records holds 10, so a vertex count of 12 draws 10; a negative
    // count draws nothing.
    if (call.buffer != 0) count = std::min(count, boundBufferRecords(call.recordSize));
    glDrawArrays(mode, 0, count);
}

void GLObjectDrawer::enableAttribute(const VertexAttribute& attribute) {
    if (attribute.location < 0) return;
    const auto location = static_cast<GLuint>(attribute.location);
    if (!attribute.constant) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.size, GL_FLOAT, GL_FALSE, attribute.stride,
                              attribute.data);
        return;
    }
    // A constant attribute turns the array off so that GL uses the one generic value; sizes other
    // than 1 set two floats.
    glDisableVertexAttribArray(location);
    const auto* values = static_cast<const float*>(attribute.data);
    if (attribute.size == 1) {
        glVertexAttrib1fv(location, values);
    } else {
        glVertexAttrib2fv(location, values);
    }
}

GLsizei GLObjectDrawer::clientVertexCount() const {
    // 10 floats hold 3 vertices, so a vertex count of 5 gives 3; a negative count gives 0.
    const int held = static_cast<int>(m_vertexArray.size() / 3);
    return std::max(0, std::min(m_vertexCount, held));
}

GLsizei GLObjectDrawer::boundBufferRecords(size_t recordSize) {
    GLint bytes = 0;
    // Asks GL about the buffer bound at the time, so the answer only fits the call after setState
    // has bound its buffer.
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    return static_cast<GLsizei>(static_cast<size_t>(std::max(bytes, 0)) / recordSize);
}

bool GLObjectDrawer::indicesBelow(size_t vertices) const {
    // An empty index array passes.
    return std::all_of(m_indexArray.begin(), m_indexArray.end(),
                       [vertices](uint16_t index) { return index < vertices; });
}

}  // namespace qiv

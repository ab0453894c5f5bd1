/*
 * Assembles each program's vertex source from a shared preamble and the program's own main,
 * compiles and links it, and fills in its attribute and uniform locations. A subclass constructor
 * calls buildInConstructor, which holds a file-local build mutex around the subclass's
 * initializeProgram. That in turn calls buildProgram, which goes through createProgram, loadShader
 * and linkProgram. Every failed GL step is logged and ends in name 0, and shader objects are freed
 * once linking is done or skipped.
 */
#include "BaseShader.h"

#include <cstring>
#include <string>

#include "GLErrorCheck.h"
#include "Log.h"

namespace qiv {

namespace {

// One program build at a time. Innermost: taken alone, or inside the GL lock when
// rebuildPrograms makes the programs anew.
Mutex g_buildMutex;

// The view every vertex source starts with.
const char* const kViewPreamble =
    "precision highp float;uniform mat4 uMVMatrix;uniform mat4 uPMatrix;"
    "uniform vec2 uRotateOrigin;attribute vec4 vPosition;"
    "vec4 rotatedPosition(vec4 position) {"
    "  vec4 origin = vec4(uRotateOrigin, 0.0, 0.0);"
    "  return uMVMatrix * (position - origin) + origin;}";

// Depth from the z-index alone.
const char* const kDepthPreamble =
    "uniform float uZIndex;uniform float uNear;uniform float uFar;"
    "float zIndexDepth(float w) { return w * (-uZIndex * 0.0005);}";

// A point sprite placed on the screen: the pixel offset is in pixels, y down.
const char* const kSpritePreamble =
    "uniform vec2 uwindowSize;attribute vec2 pixelOffset;attribute float pointSize;"
    "vec4 spritePosition() {"
    "  vec2 screenConvert = vec2(2.0 / uwindowSize.x, -2.0 / uwindowSize.y);"
    "  vec4 clip = uPMatrix * rotatedPosition(vPosition);"
    "  return vec4(clip.xyz / clip.w + vec3(pixelOffset * screenConvert, 0.0), 1.0);}";

// Every type other than GL_VERTEX_SHADER is named fragment.
const char* stageName(GLenum type) {
    return type == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null, so 1 or less means no text; the result is cut at the
    // first null so that null is not kept in the string.
    if (length <= 1) return "(no compiler log)";
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no linker log)";
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Links two compiled stages; 0 with the linker's log written when it fails.
GLuint linkProgram(GLuint vertexShader, GLuint fragmentShader) {
    const GLuint program = glCreateProgram();
    if (program == 0) {
        K7D_LOG_ERROR("glCreateProgram failed, error ", glGetError());
        return 0;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    K7D_LOG_ERROR("program link failed: ", programLog(program));
    // Only a linked program leaves here; a failed one is deleted at once.
    glDeleteProgram(program);
    return 0;
}

std::string vertexSource(const char* vertexMain, bool depth, bool sprite) {
    std::string source = kViewPreamble;
    // The view part comes first because spritePosition calls rotatedPosition; buildProgram asks
    // for at most one of depth and sprite.
    if (depth) source += kDepthPreamble;
    if (sprite) source += kSpritePreamble;
    return source + vertexMain;
}

}  // namespace

Mutex BaseShader::mtx;

BaseShader::~BaseShader() {
    // The body is empty: the lock only waits for any other holder of mtx, and the GL program is
    // not deleted here.
    MutexLock lock(mtx);
}

void BaseShader::reCreateProgram() {
    if (m_program == 0) return;
    glDeleteProgram(m_program);
    m_program = 0;
    // Rebuilds through the subclass without taking g_buildMutex.
    initializeProgram();
}

void BaseShader::deleteProgram() {
    // GL ignores name 0, so a second call does nothing more.
    glDeleteProgram(m_program);
    m_program = 0;
}

GLuint BaseShader::loadShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        K7D_LOG_ERROR("glCreateShader failed, stage ", stageName(type), glGetError());
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        K7D_LOG_ERROR("shader compile failed, stage ", stageName(type), shaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint BaseShader::createProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertexShader = loadShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = loadShader(GL_FRAGMENT_SHADER, fragmentSource);
    // Linking is skipped when either stage failed; both names are still deleted below.
    const GLuint program =
        vertexShader != 0 && fragmentShader != 0 ? linkProgram(vertexShader, fragmentShader) : 0;
    // GL ignores name 0, and an attached shader is only flagged for deletion until its program
    // goes, so the linked program keeps working.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

void BaseShader::buildInConstructor() {
    MutexLock lock(g_buildMutex);
    // Called from a subclass constructor, this reaches that subclass's initializeProgram, not one
    // of a class derived further.
    initializeProgram();
}

bool BaseShader::buildProgram(const char* vertexMain, const char* fragmentSource,
                              Preamble preamble) {
    const bool depth = preamble == WITH_DEPTH;
    // The temporary source string lives until createProgram returns, so its c_str stays valid for
    // the whole call.
    m_program = createProgram(vertexSource(vertexMain, depth, preamble == WITH_SPRITE).c_str(),
                              fragmentSource);
    // Looked up even after a failed build; GL answers -1 for program 0.
    m_position = attributeLocation("vPosition");
    lookUpUniforms({{"uMVMatrix", &m_modelView},
                    {"uPMatrix", &m_projection},
                    {"uRotateOrigin", &m_rotateOrigin}});
    // Without WITH_DEPTH the depth locations keep their previous values, -1 on a fresh object.
    if (depth) lookUpUniforms({{"uZIndex", &m_zIndex}, {"uNear", &m_near}, {"uFar", &m_far}});
    return m_program != 0;
}

GLint BaseShader::attributeLocation(const char* name) {
    const GLint location = glGetAttribLocation(m_program, name);
    GLErrorCheck::drain(name, __LINE__, __FILE__);
    return location;
}

GLint BaseShader::uniformLocation(const char* name) {
    const GLint location = glGetUniformLocation(m_program, name);
    GLErrorCheck::drain(name, __LINE__, __FILE__);
    return location;
}

void BaseShader::lookUpAttributes(std::initializer_list<NamedLocation> names) {
    // Each location is written through its pointer into this object's members.
    for (const NamedLocation& named : names) *named.location = attributeLocation(named.name);
}

void BaseShader::lookUpUniforms(std::initializer_list<NamedLocation> names) {
    for (const NamedLocation& named : names) *named.location = uniformLocation(named.name);
}

}  // namespace qiv

#include "GLErrorCheck.h"

#include <GLES2/gl2.h>

#include "Log.h"

namespace qiv {

namespace {

// A context without errors answers GL_NO_ERROR at once; the bound only keeps a
// broken driver from holding the render thread.
constexpr int kMaxDrainedErrors = 32;

}  // namespace

void GLErrorCheck::drain(const char* operation, int line, const char* file) {
    for (int i = 0; i < kMaxDrainedErrors; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        K7D_LOG_DEBUG("GL error after ", operation, file, line, error);
    }
}

}  // namespace qiv

#ifndef TOLKMAPS_DRAW_GLERRORCHECK_H
#define TOLKMAPS_DRAW_GLERRORCHECK_H

namespace qiv {

// The GL error check of the drawing layer. Needs a current context on the
// calling (render) thread.
class GLErrorCheck {
public:
    // Drains every pending GL error (glGetError until GL_NO_ERROR), so that the
    // next check starts clean. Each drained error is logged at debug level with
    // the operation and place given.
    static void drain(const char* operation, int line = 0, const char* file = "");
};

}  // namespace qiv

#endif

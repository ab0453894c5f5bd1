#ifndef TOLKMAPS_DRAW_GLCALLCOUNTER_H
#define TOLKMAPS_DRAW_GLCALLCOUNTER_H

#include <GLES2/gl2.h>

#include <cstdint>

namespace qiv {

// Counts the draw calls and GL state changes the drawing code issues on the
// calling thread, so that a frame's cost in GL calls can be read as the
// difference of two snapshots taken around it. The counts only grow; each
// thread has its own, so frames drawn on different threads do not mix.
class GLCallCounter {
public:
    struct Counts {
        // glDrawArrays and glDrawElements.
        uint64_t drawCalls = 0;
        // glUseProgram, binding and unbinding alike.
        uint64_t programBinds = 0;
        // glBindTexture on the drawing path.
        uint64_t textureBinds = 0;
        // glEnable and glDisable of blending, depth and stencil testing.
        uint64_t capabilityToggles = 0;

        // The calls counted since `earlier`, a snapshot of the same thread.
        Counts since(const Counts& earlier) const;
    };

    // The calling thread's counts so far.
    static Counts snapshot();

    // glEnable or glDisable of `capability`, counted.
    static void switchCapability(GLenum capability, bool on);

    static void countDraw();
    static void countProgramBind();
    static void countTextureBind();
};

}  // namespace qiv

#endif

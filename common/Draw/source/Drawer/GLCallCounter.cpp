/*
 * Keeps one set of GL call counts per thread in a thread_local and offers the counting entry
 * points and snapshots over it.
 */
#include "GLCallCounter.h"

namespace qiv {

namespace {
thread_local GLCallCounter::Counts t_counts;
}  // namespace

// Subtracts field by field: 10 draw calls now against 4 in `earlier` gives 6.
GLCallCounter::Counts GLCallCounter::Counts::since(const Counts& earlier) const {
    Counts difference;
    difference.drawCalls = drawCalls - earlier.drawCalls;
    difference.programBinds = programBinds - earlier.programBinds;
    difference.textureBinds = textureBinds - earlier.textureBinds;
    difference.capabilityToggles = capabilityToggles - earlier.capabilityToggles;
    return difference;
}

GLCallCounter::Counts GLCallCounter::snapshot() { return t_counts; }

void GLCallCounter::countDraw() { ++t_counts.drawCalls; }

void GLCallCounter::countProgramBind() { ++t_counts.programBinds; }

void GLCallCounter::countTextureBind() { ++t_counts.textureBinds; }

// Counted on every call, whether or not the capability was already in the asked state.
void GLCallCounter::switchCapability(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
    ++t_counts.capabilityToggles;
}

}  // namespace qiv

/*
 * Wraps the headless surface for tests: construction pins the loaded GL driver modules, readPixel
 * flips y into GL's bottom-up rows, and the GLTest fixture builds a fresh context for each test
 * and drops it afterwards.
 */
#include "GLTestContext.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

using tolkmaps::headless::HeadlessSurface;

namespace {

// Marks every loaded GL driver module as never to be unloaded.
int pinDriver(dl_phdr_info* info, size_t, void*) {
    const std::string path = info->dlpi_name ? info->dlpi_name : "";
    if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos ||
        path.find("libLLVM") != std::string::npos) {
        // RTLD_NOLOAD only touches a module that is already loaded, and RTLD_NODELETE keeps it
        // mapped after its last dlclose.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

GLTestContext::GLTestContext(int width, int height) : HeadlessSurface(width, height) {
    dl_iterate_phdr(pinDriver, nullptr);
}

GLTestContext::RGBA GLTestContext::readPixel(int x, int y) const {
    RGBA pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so on a 512-high surface y = 0 reads row 511.
    glReadPixels(x, height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

void GLTest::SetUp() {
    m_gl = std::make_unique<GLTestContext>(kWidth, kHeight);
    ASSERT_TRUE(m_gl->isValid()) << m_gl->error();
}

void GLTest::TearDown() { m_gl.reset(); }

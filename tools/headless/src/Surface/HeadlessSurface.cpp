/*
 * Makes an offscreen OpenGL ES 2.0 context on an EGL pbuffer and reads its pixels back. The
 * constructor runs openDisplay and then makeContext, and sets the viewport only when both succeed.
 * Each failure goes through fail, which stores the message in m_error and returns false so it can
 * end a return expression. The destructor releases whichever handles were set. readPixels and
 * renderer make GL calls that rely on this context being current.
 */
#include "HeadlessSurface.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <sstream>

namespace tolkmaps::headless {

namespace {

// Most EGL devices asked for; devices past the eighth are never tried.
const EGLint kMostDevices = 8;

// Whole-word search in a space-separated extension list. strstr alone would also match a name that
// is only the start of a longer one, so each hit needs a space or an end of the list on both
// sides, and the search resumes one character after a rejected hit. A null list, as eglQueryString
// gives on failure, has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// An initialized display of the given platform, or EGL_NO_DISPLAY.
EGLDisplay openPlatform(EGLenum platform, void* nativeDisplay) {
    // The EXT entry point is looked up at run time; without it no platform display can be asked
    // for.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    // A display that fails to initialize is also reported as EGL_NO_DISPLAY, so callers test only
    // one value.
    return eglInitialize(display, nullptr, nullptr) == EGL_TRUE ? display : EGL_NO_DISPLAY;
}

// A GPU's EGL device when the driver offers one; software devices are skipped
// so that the surfaceless platform picks llvmpipe the usual way.
EGLDisplay openHardwareDevice(const char* clientExtensions) {
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_device")) return EGL_NO_DISPLAY;
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto queryDeviceString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(
        eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (queryDevices == nullptr || queryDeviceString == nullptr) return EGL_NO_DISPLAY;
    EGLDeviceEXT devices[kMostDevices];
    EGLint count = 0;
    // Fills at most kMostDevices handles and sets count to how many were written.
    if (queryDevices(kMostDevices, devices, &count) != EGL_TRUE) return EGL_NO_DISPLAY;
    for (EGLint i = 0; i < count; ++i) {
        // Devices whose extension string includes EGL_MESA_device_software are passed over; the
        // first remaining device that initializes wins.
        if (hasExtension(queryDeviceString(devices[i], EGL_EXTENSIONS), "EGL_MESA_device_software"))
            continue;
        EGLDisplay display = openPlatform(EGL_PLATFORM_DEVICE_EXT, devices[i]);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return EGL_NO_DISPLAY;
}

}  // namespace

HeadlessSurface::HeadlessSurface(int width, int height) : m_width(width), m_height(height) {
    if (openDisplay() && makeContext()) glViewport(0, 0, width, height);
}

HeadlessSurface::~HeadlessSurface() {
    // Nothing was created when no display opened.
    if (m_display == EGL_NO_DISPLAY) return;
    // Unbinds the context and surface from this thread before destroying them, then terminates the
    // display.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    eglTerminate(m_display);
}

bool HeadlessSurface::openDisplay() {
    // Client extensions, queried without a display, tell which platforms can be asked for.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    m_display = openHardwareDevice(clientExtensions);
    // Falls back in order: a hardware device, then Mesa's surfaceless platform when it is offered,
    // then the default display.
    if (m_display == EGL_NO_DISPLAY &&
        hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        m_display = openPlatform(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    }
    if (m_display == EGL_NO_DISPLAY) {
        m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (m_display != EGL_NO_DISPLAY && eglInitialize(m_display, nullptr, nullptr) != EGL_TRUE)
            m_display = EGL_NO_DISPLAY;
    }
    // fail always returns false, so this is true only when some display initialized; otherwise the
    // message is recorded.
    return m_display != EGL_NO_DISPLAY || fail("no EGL display could be initialized");
}

bool HeadlessSurface::makeContext() {
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
        EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
        EGL_DEPTH_SIZE,   24,              EGL_STENCIL_SIZE,    8,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Asks for one matching config; a successful call that matches none leaves configCount at 0,
    // which also counts as failure.
    if (eglChooseConfig(m_display, configAttributes, &config, 1, &configCount) != EGL_TRUE ||
        configCount == 0) {
        return fail("no RGBA8 pbuffer configuration with depth and an 8-bit stencil");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    // The pbuffer is stored at once, so the destructor frees it even if a later step fails.
    m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
    if (m_surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface failed");
    // Binding the ES API before eglCreateContext makes the context an OpenGL ES one, and client
    // version 2 selects ES 2.0.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext failed");
    // On failure the context is destroyed here because it was never stored; m_context stays
    // EGL_NO_CONTEXT, so isValid reports false.
    if (eglMakeCurrent(m_display, m_surface, m_surface, context) != EGL_TRUE) {
        fail("eglMakeCurrent failed");
        eglDestroyContext(m_display, context);
        return false;
    }
    m_context = context;
    return true;
}

bool HeadlessSurface::fail(const std::string& what) {
    std::ostringstream message;
    // eglGetError returns the calling thread's latest EGL error, written in hex after the text.
    message << what << " (EGL error 0x" << std::hex << eglGetError() << ")";
    m_error = message.str();
    return false;
}

std::string HeadlessSurface::renderer() const {
    // Needs the context current; gives an empty string when GL returns no renderer.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text != nullptr ? text : "";
}

std::vector<uint8_t> HeadlessSurface::readPixels() const {
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * m_height);
    // Rows are read with 1-byte packing, so the buffer holds exactly width times 4 bytes per row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // Reverses the row order into top-down: with height 768, output row 0 is row 767 of the read
    // buffer and output row 767 is row 0.
    for (int row = 0; row < m_height; ++row) {
        std::memcpy(&topDown[row * rowBytes], &bottomUp[(m_height - 1 - row) * rowBytes],
                    rowBytes);
    }
    return topDown;
}

}  // namespace tolkmaps::headless

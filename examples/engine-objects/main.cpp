// engine-objects: a map of West Oakland drawn by the engine alone, without
// Qt, on a headless EGL context, with the application's own objects added,
// changed and removed through UserDataController; after each step it reads
// the pixels where the objects lie. The service is the one that
// TOLKMAPS_CONFIG_HOST names, signed in with TOLKMAPS_CONSUMER_KEY and
// TOLKMAPS_CONSUMER_SECRET; TOLKMAPS_CA_FILE is the authority its certificate
// chains to (empty: the system's), TOLKMAPS_FONT the label font.
//
// Ends 0 when every check holds, 1 when one fails, 2 when the context, the
// kit or the map could not start.
#include <tolkmaps/EngineStartup.h>
#include <tolkmaps/UserDataController.h>
#include <tolkmaps/VeltarEngine.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kWidth = 480;
const int kHeight = 320;
const qiv::LatLng kCentre(37.8076, -122.3005);
const double kLevel = 16.0;
const char* const kDefaultFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

using Color = qiv::UserDataController::Color;
const Color kMagenta{255, 0, 255, 255};
const Color kCyan{0, 255, 255, 255};
const Color kYellow{255, 255, 0, 255};
const Color kClear{0, 0, 0, 0};

// An OpenGL ES 2.0 context on a pbuffer, current on this thread: Mesa's
// surfaceless platform when there is one, else the default display.
class HeadlessContext {
public:
    HeadlessContext(int width, int height) {
        auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (platformDisplay) m_display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || eglInitialize(m_display, nullptr, nullptr) != EGL_TRUE) {
            m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (eglInitialize(m_display, nullptr, nullptr) != EGL_TRUE) return;
        }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                           EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                           EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        if (eglChooseConfig(m_display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs == 0) return;
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
        m_current = m_surface != EGL_NO_SURFACE && m_context != EGL_NO_CONTEXT &&
                    eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
        if (m_current) glViewport(0, 0, width, height);
    }
    ~HeadlessContext() {
        if (m_display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        eglTerminate(m_display);
    }
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool isCurrent() const { return m_current; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool m_current = false;
};

std::string environment(const char* name, const char* otherwise = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

// The map and its objects, drawn until complete after each change.
class ObjectsOnMap {
public:
    ObjectsOnMap() : m_engine("engine-objects"), m_objects(m_engine.getUserDataController()) {}

    // Signs in, takes the day design and puts the camera over the centre;
    // false (with the reason printed) when the map cannot be drawn.
    bool start(const std::string& cacheDir) {
        qiv::EngineStartup::Options options;
        options.configHost = environment("TOLKMAPS_CONFIG_HOST");
        options.consumerKey = environment("TOLKMAPS_CONSUMER_KEY");
        options.consumerSecret = environment("TOLKMAPS_CONSUMER_SECRET");
        options.caFile = environment("TOLKMAPS_CA_FILE");
        options.cacheDir = cacheDir;
        const int startup = qiv::EngineStartup::start(options);
        if (startup != qiv::EngineStartup::kReady) return fail("start-up failed with status", startup);
        m_engine.setWindowSize(kWidth, kHeight);
        m_engine.setFontPath({{"jpn", environment("TOLKMAPS_FONT", kDefaultFont)}});
        const int map = m_engine.initializeMap("day");
        if (map != 0) return fail("the map did not start, status", map);
        m_engine.setPosition(qiv::CameraPosition(kCentre, kLevel, 0, 0), 0, 0, qiv::Point(kWidth / 2, kHeight / 2));
        return draw();
    }

    qiv::UserDataController& objects() { return m_objects; }

    // World coordinates of screen pixels.
    std::vector<double> worldOf(const std::vector<qiv::Point>& pixels) {
        std::vector<double> flat;
        for (const qiv::Point& pixel : pixels) {
            const std::array<double, 2> world = qiv::UserDataController::worldOf(m_engine.screen2LatLng(pixel));
            flat.insert(flat.end(), world.begin(), world.end());
        }
        return flat;
    }

    // Draws frames until one is complete, for up to 60 s.
    bool draw() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = qiv::VeltarEngine::kFrameIncomplete;
        while (status == qiv::VeltarEngine::kFrameIncomplete && std::chrono::steady_clock::now() < limit) {
            status = m_engine.drawMap();
            if (status == qiv::VeltarEngine::kFrameIncomplete) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status == qiv::VeltarEngine::kFrameComplete || fail("no complete frame, status", status);
    }

    // The share (0 .. 1) of the pixels from column x0 to x1 and row y0 to
    // y1 (screen pixels, y down, ends excluded) that show `colour`.
    static double shareOf(const Color& colour, int x0, int y0, int x1, int y1) {
        std::vector<unsigned char> pixels(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, kHeight - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int matching = 0;
        for (size_t pixel = 0; pixel < pixels.size(); pixel += 4) {
            bool same = true;
            for (size_t channel = 0; channel < 3; ++channel) {
                same = same && std::abs(pixels[pixel + channel] - static_cast<int>(colour[channel])) <= 8;
            }
            matching += same ? 1 : 0;
        }
        return 4.0 * matching / static_cast<double>(pixels.size());
    }

private:
    static bool fail(const char* what, int status) {
        std::fprintf(stderr, "engine-objects: %s %d\n", what, status);
        return false;
    }

    qiv::VeltarEngine m_engine;
    qiv::UserDataController& m_objects;
};

// Screen places: the polyline crosses the view along the middle row; the
// polygon is a square in the lower left quarter; the label stands in the
// upper right quarter, its icon a square on its anchor and its text below.
const int kLineRow = kHeight / 2;
const int kLineFrom = 40;
const int kLineTo = kWidth - 40;
const int kSquareRow = 3 * kHeight / 4;
const int kSquareFrom = kWidth / 8;
const int kSquareTo = 3 * kWidth / 8;
const int kSquareHalf = 30;
const int kLabelColumn = 3 * kWidth / 4;
const int kLabelRow = kHeight / 4;
const int kIconSide = 24;

// The middle rows of the line, and the inside of the square, away from
// their edges. The map's labels lie over the objects and may cover some.
double lineShare(const Color& colour) {
    return ObjectsOnMap::shareOf(colour, kLineFrom + 10, kLineRow - 1, kLineTo - 10, kLineRow + 1);
}
double squareShare(const Color& colour) {
    return ObjectsOnMap::shareOf(colour, kSquareFrom + 5, kSquareRow - kSquareHalf + 5, kSquareTo - 5,
                                 kSquareRow + kSquareHalf - 5);
}
bool lineShows(const Color& colour) { return lineShare(colour) > 0.5; }
bool lineRowFreeOf(const Color& colour) { return lineShare(colour) < 0.05; }
bool squareShows(const Color& colour) { return squareShare(colour) > 0.5; }
// The middle of the label's icon, and the band from its anchor down, where
// the plate of its text lies.
double iconShare(const Color& colour) {
    return ObjectsOnMap::shareOf(colour, kLabelColumn - 4, kLabelRow - 4, kLabelColumn + 4, kLabelRow + 4);
}
double plateShare(const Color& colour) {
    return ObjectsOnMap::shareOf(colour, kLabelColumn - 40, kLabelRow, kLabelColumn + 40, kLabelRow + 70);
}

int failures = 0;
void expect(bool holds, const char* what) {
    std::printf("engine-objects: %s %s\n", holds ? "ok  " : "FAIL", what);
    failures += holds ? 0 : 1;
}

// A polyline across the view: added, recoloured, hidden and shown again.
void drawALine(ObjectsOnMap& map) {
    qiv::UserDataController& objects = map.objects();
    expect(map.draw() && lineRowFreeOf(kMagenta), "the map alone shows no magenta where the line will lie");
    const std::vector<double> line = map.worldOf({qiv::Point(kLineFrom, kLineRow), qiv::Point(kLineTo, kLineRow)});
    expect(objects.addPolyline("route", kMagenta, line, 8, 1, true), "the polyline is accepted");
    expect(map.draw() && lineShows(kMagenta), "the polyline is drawn where it lies");
    objects.setUserLineColor("route", kCyan);
    expect(map.draw() && lineShows(kCyan) && lineRowFreeOf(kMagenta), "the polyline takes its new colour");
    objects.setUserVisible("route", false);
    expect(map.draw() && lineRowFreeOf(kCyan), "a hidden polyline is not drawn");
    objects.setUserVisible("route", true);
    expect(map.draw() && lineShows(kCyan), "shown again, it is drawn again");
    expect(!objects.addPolyline("odd", kCyan, {1.0, 2.0, 3.0}, 4, 1, true), "an odd coordinate list is refused");
}

// A polygon, a circle at its corner and a magenta ground overlay under it,
// in the square; removed one by one, and the line with them.
void coverASquare(ObjectsOnMap& map) {
    qiv::UserDataController& objects = map.objects();
    const int top = kSquareRow - kSquareHalf;
    const int bottom = kSquareRow + kSquareHalf;
    const std::vector<double> square =
        map.worldOf({qiv::Point(kSquareFrom, bottom), qiv::Point(kSquareTo, bottom), qiv::Point(kSquareTo, top),
                     qiv::Point(kSquareFrom, top), qiv::Point(kSquareFrom, bottom)});
    expect(objects.addPolygon("area", square, {}, kMagenta, 0, kClear, 2, true), "the polygon is accepted");
    expect(map.draw() && squareShows(kMagenta), "the polygon is filled");
    objects.setUserPolyColor("area", kCyan);
    expect(map.draw() && squareShows(kCyan), "the polygon takes its new fill");

    expect(objects.addCircle("ring", {square[0], square[1]}, 30, kCyan, kMagenta, 2, 3, true),
           "the circle is accepted");
    qiv::UserDataController::GroundOverlay overlay;
    overlay.bounds = {square[0], square[1], square[2], square[5]};
    overlay.width = 2;
    overlay.height = 2;
    for (int pixel = 0; pixel < 4; ++pixel) overlay.pixels.insert(overlay.pixels.end(), {255, 0, 255, 255});
    expect(objects.addGroundOverlay("image", overlay, 0, true), "the ground overlay is accepted");

    objects.removePolygon("area");
    objects.removeCircle("ring");
    expect(map.draw() && squareShows(kMagenta) && lineShows(kCyan), "without the polygon, the overlay shows");
    objects.removeGroundOverlay("image");
    expect(map.draw() && squareShare(kMagenta) < 0.05 && squareShare(kCyan) < 0.05 && lineShows(kCyan),
           "the removed objects go, the polyline stays");
    objects.removePolyline("route");
    expect(map.draw() && lineRowFreeOf(kCyan), "the removed polyline is not drawn");
}

// A square icon of one colour.
qiv::UserDataController::Icon squareIcon(const Color& colour) {
    qiv::UserDataController::Icon icon;
    icon.width = kIconSide;
    icon.height = kIconSide;
    for (int pixel = 0; pixel < kIconSide * kIconSide; ++pixel) {
        for (float component : colour) icon.pixels.push_back(static_cast<unsigned char>(component));
    }
    return icon;
}

// A black text on a plate of `plate` colour.
qiv::UserDataController::TextStyle textOnPlate(const char* text, const Color& plate) {
    qiv::UserDataController::TextStyle style;
    style.text = text;
    style.size = 16;
    style.color = {0, 0, 0, 255};
    style.position = qiv::UserDataController::kBottom;
    style.padding = {8, 8};
    style.backgroundColor = plate;
    return style;
}

// A label with a magenta icon and a text on a yellow plate: added, given a
// cyan icon and a text on a magenta plate, and removed.
void standALabel(ObjectsOnMap& map) {
    qiv::UserDataController& objects = map.objects();
    expect(map.draw() && iconShare(kMagenta) < 0.05 && plateShare(kYellow) < 0.01,
           "the map alone shows no magenta or yellow where the label will stand");
    const std::vector<double> anchor = map.worldOf({qiv::Point(kLabelColumn, kLabelRow)});
    qiv::UserDataController::Label label;
    label.position = {anchor[0], anchor[1]};
    label.textPosition = qiv::UserDataController::kBottom;
    label.texts = {textOnPlate("West Oakland", kYellow)};
    label.icons = {squareIcon(kMagenta)};
    label.force = true;
    expect(objects.addLabel("pin", label, 4, true), "the label is accepted");
    expect(map.draw() && iconShare(kMagenta) > 0.9 && plateShare(kYellow) > 0.05,
           "the label's icon stands on its anchor, its text's plate below");
    objects.setUserIcon("pin", {squareIcon(kCyan)});
    expect(map.draw() && iconShare(kCyan) > 0.9 && iconShare(kMagenta) < 0.05, "the label takes its new icon");
    objects.setUserText("pin", {textOnPlate("Oakland Point", kMagenta)});
    expect(map.draw() && plateShare(kMagenta) > 0.05 && plateShare(kYellow) < 0.01,
           "the label takes its new text");
    label.icons = {qiv::UserDataController::Icon{2, 2, {255, 0, 255}}};
    expect(!objects.addLabel("short", label, 4, true), "an icon whose bytes do not match its size is refused");
    objects.removeLabel("pin");
    expect(map.draw() && iconShare(kCyan) < 0.05 && plateShare(kMagenta) < 0.01, "the removed label is not drawn");
}

}  // namespace

int main() {
    HeadlessContext context(kWidth, kHeight);
    if (!context.isCurrent()) {
        std::fprintf(stderr, "engine-objects: no headless OpenGL ES 2.0 context\n");
        return 2;
    }
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("engine-objects-" + std::to_string(getpid()));
    std::filesystem::create_directories(cache);
    int result = 2;
    {
        ObjectsOnMap map;
        if (map.start(cache.string())) {
            drawALine(map);
            coverASquare(map);
            standALabel(map);
            result = failures == 0 ? 0 : 1;
        }
    }
    std::filesystem::remove_all(cache);
    return result;
}

// tolkmaps-viewer: a desktop window on the map of the TolkMaps service.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "DemoObjects.h"
#include "DemoPlace.h"
#include "QIVMapView.h"
#include "QIVServices.h"
#include "ViewerOptions.h"
#include "ViewerWindow.h"

using namespace tolkmaps::viewer;

namespace {

// With --screenshot: writes the window once the map is complete (or the
// time is up) and ends the program; exit status 3 when it was incomplete.
void takeScreenshot(QApplication& app, ViewerWindow& window, const ViewerOptions& options) {
    auto write = [&app, &window, path = options.screenshot](int status) {
        if (!window.grab().save(path, "PNG")) status = 1;
        std::printf("tolkmaps-viewer: wrote %s\n", qPrintable(path));
        app.exit(status);
    };
    // Queued, so that the window's last layout changes (the credits) are in.
    // With a replayed position, the map waits for its first fix.
    const bool waitForPosition = !options.nmea.isEmpty();
    QObject::connect(window.map(), &QIVMapView::idleAtCameraPosition, &window,
                     [&window, write, waitForPosition] {
                         if (waitForPosition && !window.map()->myLocation().isValid()) return;
                         QTimer::singleShot(0, &window, [write] { write(0); });
                     });
    QObject::connect(window.map(), &QIVMapView::failed, &window, [&app](const QString& reason) {
        std::fprintf(stderr, "tolkmaps-viewer: %s\n", qPrintable(reason));
        app.exit(1);
    });
    QTimer::singleShot(int(options.timeoutSeconds * 1000), &window, [write] { write(3); });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tolkmaps-viewer");
    QString error;
    const ViewerOptions options = ViewerOptions::parse(QApplication::arguments(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tolkmaps-viewer: %s\n", qPrintable(error));
        return 2;
    }

    // The login goes to the configuration host; the service's certificate
    // chains to the authority it was given.
    QIVServices::provideConsumerKey(options.consumerKey, options.consumerSecret, options.configHost);
    QIVServices::sharedService()->setCertificateAuthority(options.caFile);
    if (!options.data.isEmpty()) QIVServices::sharedService()->setDataDirectory(options.data);

    QIVCameraPosition camera = DemoPlace::named(options.place).camera;
    // Past the public camera's 30 degrees: the engine tilts up to 60.
    if (options.tilt >= 0) camera.setViewingAngle(options.tilt);
    ViewerWindow window(camera);
    if (!options.design.isEmpty()) window.map()->setMapType(options.design);
    if (!options.nmea.isEmpty() && !window.replayNmea(options.nmea)) {
        std::fprintf(stderr, "tolkmaps-viewer: cannot read %s\n", qPrintable(options.nmea));
        return 2;
    }
    window.resize(options.size);
    if (options.objects) window.demoObjects()->showAll();
    if (!options.screenshot.isEmpty()) takeScreenshot(app, window, options);
    window.show();
    return app.exec();
}

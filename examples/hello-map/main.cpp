// hello-map: a map of West Oakland with a marker and a route, from the map
// service that TOLKMAPS_CONFIG_HOST names, signed in with the account in
// TOLKMAPS_CONSUMER_KEY and TOLKMAPS_CONSUMER_SECRET; TOLKMAPS_CA_FILE is the
// authority the service's certificate chains to (empty: the system's).
//
//   hello-map                 shows the window until it is closed
//   hello-map --shot FILE     writes the window to FILE (PNG) once the map
//                             is complete and ends: 0 when written, 1 when
//                             the kit failed, 3 when 60 s were not enough
#include <tolkmaps/QIVCameraPosition.h>
#include <tolkmaps/QIVMapView.h>
#include <tolkmaps/QIVMarker.h>
#include <tolkmaps/QIVMutablePath.h>
#include <tolkmaps/QIVPolyline.h>
#include <tolkmaps/QIVServices.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void addMarkerAndRoute(QIVMapView* map) {
    auto* marker = QIVMarker::markerWithPosition(QGeoCoordinate(37.8076, -122.3005), map);
    marker->setTitle(QStringLiteral("Hello"));
    marker->setSnipett(QStringLiteral("from hello-map"));
    marker->setMap(map);
    map->setSelectedMarker(marker);

    QIVMutablePath path;
    path.addCoordinate(QGeoCoordinate(37.8062, -122.3035));
    path.addCoordinate(QGeoCoordinate(37.8072, -122.3008));
    path.addCoordinate(QGeoCoordinate(37.8093, -122.2985));
    auto* route = QIVPolyline::polylineWithPath(path, map);
    route->setStrokeColor(QColor(30, 110, 230));
    route->setMap(map);
}

// The credits the licences of the data in view ask for, over the map's
// bottom-right corner, following each complete frame.
std::unique_ptr<QWidget> withCredits(QIVMapView* map) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QGridLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(map, 0, 0);
    auto* credits = new QLabel;
    credits->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255, 255, 255, 190); padding: 2px 6px; }"));
    layout->addWidget(credits, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    QObject::connect(map, &QIVMapView::frameComplete, credits, [map, credits] {
        credits->setText(map->attribution().join(QStringLiteral(" · ")));
    });
    return window;
}

void writeOnceComplete(QApplication& app, QIVMapView& map, QWidget& window, const QString& file) {
    auto write = [&app, &window, file](int status) {
        if (!window.grab().save(file, "PNG")) status = 1;
        app.exit(status);
    };
    QObject::connect(&map, &QIVMapView::idleAtCameraPosition, &map,
                     [&map, write] { QTimer::singleShot(0, &map, [write] { write(0); }); });
    QObject::connect(&map, &QIVMapView::failed, &map, [&app](const QString& reason) {
        std::fprintf(stderr, "hello-map: %s\n", qPrintable(reason));
        app.exit(1);
    });
    QTimer::singleShot(60000, &map, [write] { write(3); });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int shot = arguments.indexOf(QStringLiteral("--shot"));

    QIVServices::provideConsumerKey(qEnvironmentVariable("TOLKMAPS_CONSUMER_KEY"),
                                    qEnvironmentVariable("TOLKMAPS_CONSUMER_SECRET"),
                                    qEnvironmentVariable("TOLKMAPS_CONFIG_HOST"));
    QIVServices::sharedService()->setCertificateAuthority(qEnvironmentVariable("TOLKMAPS_CA_FILE"));
    std::printf("hello-map: kit data in %s\n", qPrintable(QIVServices::kitDataDirectory()));

    auto* map = new QIVMapView(QIVCameraPosition::cameraWithLatitude(37.8076, -122.3005, 16.0f));
    addMarkerAndRoute(map);
    const std::unique_ptr<QWidget> window = withCredits(map);
    if (shot > 0 && shot + 1 < arguments.size())
        writeOnceComplete(app, *map, *window, arguments[shot + 1]);
    window->resize(800, 600);
    window->show();
    return app.exec();
}

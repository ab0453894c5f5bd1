// hello-map-qml: the map of hello-map in a QML window (main.qml), from the
// map service that TOLKMAPS_CONFIG_HOST names, signed in with the account
// in TOLKMAPS_CONSUMER_KEY and TOLKMAPS_CONSUMER_SECRET; TOLKMAPS_CA_FILE
// is the authority the service's certificate chains to (empty: the system's).
//
//   hello-map-qml               shows the window until it is closed
//   hello-map-qml --shot FILE   writes the window to FILE (PNG) once the map
//                               is complete and ends: 0 when written, 1 when
//                               the kit failed, 3 when 60 s were not enough
#include <tolkmaps/QIVServices.h>

#include <QGuiApplication>
#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>

namespace {

// The map draws with OpenGL ES 2.0 and needs depth and stencil buffers:
// asked for before the first window is made.
void useOpenGLES() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

// A signal of the map without its header: it starts `timer`, whose
// timeout runs on the next turn of the event loop.
void onSignal(QObject* map, const char* signature, QTimer* timer) {
    const QMetaObject* type = map->metaObject();
    QObject::connect(map, type->method(type->indexOfSignal(signature)), timer,
                     timer->metaObject()->method(timer->metaObject()->indexOfSlot("start()")));
}

void writeOnceComplete(QGuiApplication& app, QQuickWindow& window, const QString& file) {
    QObject* map = window.findChild<QObject*>(QStringLiteral("map"));
    auto write = [&app, &window, file](int status) {
        if (!window.grabWindow().save(file, "PNG")) status = 1;
        app.exit(status);
    };
    auto* idle = new QTimer(&window);
    idle->setSingleShot(true);
    idle->setInterval(0);
    onSignal(map, "cameraIdle(QIVCameraPosition)", idle);
    QObject::connect(idle, &QTimer::timeout, &window, [write] { write(0); });
    auto* failed = new QTimer(&window);
    failed->setSingleShot(true);
    failed->setInterval(0);
    onSignal(map, "failed(QString)", failed);
    QObject::connect(failed, &QTimer::timeout, &window, [&app, map] {
        std::fprintf(stderr, "hello-map-qml: %s\n", qPrintable(map->property("errorString").toString()));
        app.exit(1);
    });
    QTimer::singleShot(60000, &window, [write] { write(3); });
}

}  // namespace

int main(int argc, char** argv) {
    useOpenGLES();
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const int shot = arguments.indexOf(QStringLiteral("--shot"));

    QIVServices::provideConsumerKey(qEnvironmentVariable("TOLKMAPS_CONSUMER_KEY"),
                                    qEnvironmentVariable("TOLKMAPS_CONSUMER_SECRET"),
                                    qEnvironmentVariable("TOLKMAPS_CONFIG_HOST"));
    QIVServices::sharedService()->setCertificateAuthority(qEnvironmentVariable("TOLKMAPS_CA_FILE"));
    std::printf("hello-map-qml: QML module in %s\n", TOLKMAPS_QML_DIR);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(TOLKMAPS_QML_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    if (shot > 0 && shot + 1 < arguments.size()) writeOnceComplete(app, *window, arguments[shot + 1]);
    return app.exec();
}

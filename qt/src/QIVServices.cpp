/*
 * Holds the process-wide credentials, directories and start-up result in one mutex-guarded state,
 * and runs the kit start-up. initialize is the blocking core, serialised by g_startupMutex and
 * retried until Initializer reports 0. start is the asynchronous GUI path: it fetches a
 * certificate bundle, runs initialize on the global thread pool and reports back through finish on
 * the object's thread. The starting flag stops a second start while one is in flight, and
 * g_initialized makes every later initialize return true at once.
 */
#include "QIVServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "CertificateBundle.h"
#include "Initializer.h"
#include "KitResources.h"

namespace {

// What the shared instance keeps; read from the start-up thread too.
struct ServiceState {
    // Guards the members below. Innermost: taken alone or inside g_startupMutex;
    // no lock of the kit is taken while it is held.
    QMutex mutex;
    // Set by the first provideConsumerKey call; every later call leaves the first credentials in
    // place.
    bool credentialsGiven = false;
    QString consumerKey;
    QString secretKey;
    QString certificateDomain;
    QString authority;
    QString cacheDirectory;
    QString dataDirectory;
    // -1 until initialize has finished a run, then the status Initializer returned, 0 meaning
    // ready.
    int status = -1;
    QString error;
    // True from start until finish, so a second start during the fetch or the background run
    // returns without doing anything.
    bool starting = false;
};

ServiceState& state() {
    static ServiceState s_state;
    return s_state;
}

std::atomic<bool> g_initialized{false};
// One start-up run at a time, whoever calls it. Outermost: held across
// Initializer::initialize, so every lock start-up takes nests inside it.
QMutex g_startupMutex;

QString standardDirectory(QStandardPaths::StandardLocation location) {
    const QString directory = QStandardPaths::writableLocation(location);
    QDir().mkpath(directory);
    return directory;
}

QString describeStatus(int status) {
    switch (status) {
    case qiv::Initializer::kConfigurationFailed:
        return QStringLiteral("the service configuration or data versions could not be read");
    case qiv::Initializer::kGlobalDataFailed:
        return QStringLiteral("the global map data could not be loaded");
    case qiv::Initializer::kAuthenticationFailed:
        return QStringLiteral("the service refused the credentials");
    default:
        // Any other code is reported by number; a status of 7 gives "start-up status 7".
        return QStringLiteral("start-up status %1").arg(status);
    }
}

}  // namespace

QIVServices::QIVServices(QObject* parent) : QObject(parent) {}

QIVServices* QIVServices::sharedService() {
    // Made once, as a child of the application object, so it lives until the application is
    // destroyed; a first call before the application exists gives it no parent.
    static QIVServices* s_shared = new QIVServices(QCoreApplication::instance());
    return s_shared;
}

bool QIVServices::provideConsumerKey(const QString& consumerKey, const QString& secretKey,
                                     const QString& certificateDomain) {
    QMutexLocker lock(&state().mutex);
    if (state().credentialsGiven) return false;
    state().credentialsGiven = true;
    state().consumerKey = consumerKey;
    state().secretKey = secretKey;
    state().certificateDomain = certificateDomain;
    return true;
}

QString QIVServices::getConsumerKey() {
    QMutexLocker lock(&state().mutex);
    return state().consumerKey;
}

QString QIVServices::getSecretKey() {
    QMutexLocker lock(&state().mutex);
    return state().secretKey;
}

QString QIVServices::getCertificateDomain() {
    QMutexLocker lock(&state().mutex);
    return state().certificateDomain;
}

bool QIVServices::isInitialized() { return g_initialized; }

bool QIVServices::initialize(const QString& dataPath, const QString& cacheDir,
                             const QString& userDesignPath, const QString& caPath, int dpi,
                             int mode, const QString& proxy) {
    QMutexLocker startupLock(&g_startupMutex);
    // Started once for the process: the maps keep what that start-up found.
    if (g_initialized) return true;
    // Without a domain of its own the login goes to the configuration host.
    std::string domain = getCertificateDomain().toStdString();
    if (domain.empty()) domain = qiv::Initializer::m_setting.configHost;
    int status = -1;
    // Runs at most kStartupAttempts times and stops at the first 0. With 10 attempts 1000 ms
    // apart, ten failures sleep nine seconds in all, while a failure followed by a success sleeps
    // one second.
    for (int attempt = 0; attempt < kStartupAttempts && status != 0; ++attempt) {
        if (attempt > 0) QThread::msleep(kStartupPauseMs);
        status = qiv::Initializer::initialize(
            domain, getConsumerKey().toStdString(),
            getSecretKey().toStdString(), dataPath.toStdString(), cacheDir.toStdString(),
            userDesignPath.toStdString(), caPath.toStdString(), dpi, mode, proxy.toStdString());
    }
    {
        QMutexLocker lock(&state().mutex);
        state().status = status;
        state().error = status == 0 ? QString() : describeStatus(status);
    }
    // Only a success sets the flag, and nothing in this file clears it.
    g_initialized = g_initialized || status == 0;
    return status == 0;
}

void QIVServices::setCertificateAuthority(const QString& caFile) {
    QMutexLocker lock(&state().mutex);
    state().authority = caFile;
}

QString QIVServices::certificateAuthority() const {
    QMutexLocker lock(&state().mutex);
    return state().authority;
}

void QIVServices::setCacheDirectory(const QString& directory) {
    QMutexLocker lock(&state().mutex);
    state().cacheDirectory = directory;
}

QString QIVServices::cacheDirectory() const {
    QMutexLocker lock(&state().mutex);
    if (state().cacheDirectory.isEmpty()) {
        state().cacheDirectory = standardDirectory(QStandardPaths::CacheLocation);
    }
    return state().cacheDirectory;
}

void QIVServices::setDataDirectory(const QString& directory) {
    QMutexLocker lock(&state().mutex);
    state().dataDirectory = directory;
}

QString QIVServices::dataDirectory() const {
    QMutexLocker lock(&state().mutex);
    if (state().dataDirectory.isEmpty()) {
        state().dataDirectory = standardDirectory(QStandardPaths::AppDataLocation);
    }
    return state().dataDirectory;
}

QString QIVServices::kitDataDirectory() { return KitResources::dataFolder(); }

int QIVServices::startupStatus() const {
    QMutexLocker lock(&state().mutex);
    return state().status;
}

QString QIVServices::errorString() const {
    QMutexLocker lock(&state().mutex);
    return state().error;
}

void QIVServices::start(int dpi) {
    if (isInitialized()) {
        // Queued so that startupFinished arrives after start has returned, even when the kit is
        // ready already.
        QMetaObject::invokeMethod(this, [this] { emit startupFinished(true); }, Qt::QueuedConnection);
        return;
    }
    {
        QMutexLocker lock(&state().mutex);
        if (state().starting) return;
        state().starting = true;
    }
    auto* bundle = new CertificateBundle(this);
    connect(bundle, &CertificateBundle::finished, this,
            [this, bundle, dpi](bool ok, const QString& pathOrError) {
                // deleteLater rather than delete, because the bundle is still emitting finished
                // while this lambda runs.
                bundle->deleteLater();
                if (ok) {
                    startInBackground(pathOrError, dpi);
                } else {
                    finish(false, pathOrError);
                }
            });
    // The bundle is saved as cacert.pem in the cache directory, which cacheDirectory creates on
    // demand.
    const QString host = QString::fromStdString(qiv::Initializer::m_setting.configHost);
    bundle->fetch(host, certificateAuthority(), QDir(cacheDirectory()).filePath("cacert.pem"),
                  kBundleTimeoutMs);
}

void QIVServices::startInBackground(const QString& bundlePath, int dpi) {
    // The directories are read here on the calling thread and captured by value, so the pool task
    // works with fixed paths.
    const QString data = dataDirectory();
    const QString cache = cacheDirectory();
    QThreadPool::globalInstance()->start([this, bundlePath, dpi, data, cache] {
        // Passes mode 1 and the data directory also as the design path; blocks the pool thread for
        // the whole retry loop.
        const bool ok = initialize(data, cache, data, bundlePath, dpi, 1, QString());
        // finish is queued back to this object's thread, where errorString reads the text
        // initialize stored for the status.
        QMetaObject::invokeMethod(
            this, [this, ok] { finish(ok, errorString()); }, Qt::QueuedConnection);
    });
}

void QIVServices::finish(bool ok, const QString& error) {
    {
        QMutexLocker lock(&state().mutex);
        state().starting = false;
        // After a success the error stays as initialize left it, empty; a failure with an empty
        // message keeps the previous text.
        if (!ok && !error.isEmpty()) state().error = error;
    }
    emit startupFinished(ok);
}

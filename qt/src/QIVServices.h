#ifndef TOLKMAPS_QT_QIVSERVICES_H
#define TOLKMAPS_QT_QIVSERVICES_H

#include <QObject>
#include <QString>

#include "TolkMapsQtExport.h"

/// The kit's connection to the map service, shared by every map view: the
/// service credentials, where the kit keeps its data, and the start-up
/// (configuration, login, data versions, global data and designs).
///
/// A map view starts the kit by itself through start(); an application may
/// also start it ahead with start() or, on a thread of its own, initialize().
class TOLKMAPS_QT_EXPORT QIVServices : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY startupFinished)

public:
    ///@{
    /// Start-up attempts and the pause between them.
    static constexpr int kStartupAttempts = 10;
    static constexpr int kStartupPauseMs = 1000;
    ///@}
    /// The longest wait for the certificate bundle.
    static constexpr int kBundleTimeoutMs = 30000;

    /// The shared instance, made on first use. GUI thread.
    static QIVServices* sharedService();

    /// Keeps the credentials; true the first time, false (keeping the first
    /// ones) afterwards. `certificateDomain` is the host the login goes to;
    /// empty: the configuration host.
    static bool provideConsumerKey(const QString& consumerKey, const QString& secretKey,
                                   const QString& certificateDomain);
    ///@{
    /// The credentials provideConsumerKey kept; empty before. Any thread.
    static QString getConsumerKey();
    static QString getSecretKey();
    static QString getCertificateDomain();
    ///@}
    /// Whether a start-up succeeded. Any thread.
    static bool isInitialized();

    /// The start-up itself: up to kStartupAttempts runs kStartupPauseMs
    /// apart. True on success, at once when the kit already started.
    /// Blocks; runs on any thread, one at a time.
    /// `caPath` is the certificate bundle the kit's own connections trust,
    /// `dpi` the display density, `mode` 1 for tiles from the service.
    static bool initialize(const QString& dataPath, const QString& cacheDir,
                           const QString& userDesignPath, const QString& caPath, int dpi,
                           int mode, const QString& proxy);

    ///@{
    /// The certificate authority (PEM file) that the service's certificate
    /// must chain to when the certificate bundle is downloaded; empty: the
    /// system's authorities. Set before start().
    void setCertificateAuthority(const QString& caFile);
    QString certificateAuthority() const;
    ///@}
    ///@{
    /// The kit's disk cache; default: the application's cache location.
    void setCacheDirectory(const QString& directory);
    QString cacheDirectory() const;
    ///@}
    ///@{
    /// Installed data and the application's design tables; default: the
    /// application's data location.
    void setDataDirectory(const QString& directory);
    QString dataDirectory() const;
    ///@}
    /// The kit's data folder, with the design tables under "designs": the
    /// folder TOLKMAPS_DATA_DIR names when it is set, else "share/tolkmaps"
    /// of the installation the kit's library belongs to; empty when there is
    /// none (as when the kit is used from its build tree). Any thread.
    static QString kitDataDirectory();
    /// The status of the last start-up run: 0 ready, 1 configuration, 2
    /// global data, 3 login; -1 before any run or when the bundle failed.
    int startupStatus() const;
    /// Why the last start-up failed; empty after a success.
    QString errorString() const;

    /// Starts the kit unless it is started or starting: downloads the
    /// certificate bundle from the configuration host, then runs the
    /// start-up off the GUI thread. startupFinished follows on the GUI
    /// thread, also when the kit was started already. GUI thread.
    void start(int dpi);

signals:
    /// A start-up by start() ended: `ok` when the kit is ready; errorString()
    /// says why not. GUI thread.
    void startupFinished(bool ok);

private:
    explicit QIVServices(QObject* parent = nullptr);
    void startInBackground(const QString& bundlePath, int dpi);
    void finish(bool ok, const QString& error);
};

#endif

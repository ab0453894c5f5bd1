#ifndef TOLKMAPS_QT_CERTIFICATEBUNDLE_H
#define TOLKMAPS_QT_CERTIFICATEBUNDLE_H

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// Downloads the service's certificate bundle ("/Veltar/cacert.pem.gz" on the
// configuration host) over HTTPS, verified against a given authority (SSL
// errors are never ignored), gunzips it, requiring the stream's end, and
// writes it atomically. GUI thread.
class CertificateBundle : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kPath = "/Veltar/cacert.pem.gz";

    explicit CertificateBundle(QObject* parent = nullptr);

    // `host` is host[:port]; `authorityFile` a PEM file of the authorities
    // to trust (empty: the system's). Reports through finished().
    void fetch(const QString& host, const QString& authorityFile, const QString& targetFile,
               int timeoutMs);

    // Gunzips `compressed` into `pem`; false for a corrupt or truncated stream.
    static bool unpack(const QByteArray& compressed, QByteArray* pem);

signals:
    // On success the written file's path, else the reason.
    void finished(bool ok, const QString& pathOrError);

private:
    void onReply(QNetworkReply* reply, const QString& targetFile);
    // Writes atomically; the reason of a failure, or empty.
    static QString save(const QByteArray& pem, const QString& targetFile);

    QNetworkAccessManager m_network;
};

#endif

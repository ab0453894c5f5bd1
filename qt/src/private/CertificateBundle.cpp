/*
 * fetch() builds the HTTPS request and, when an authority file is given, a TLS configuration that
 * trusts only those certificates. onReply() then gunzips the body through unpack() and writes it
 * with save(). Each outcome is reported through finished().
 */
#include "CertificateBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <limits>
#include <vector>

#include "FileManager.h"

CertificateBundle::CertificateBundle(QObject* parent) : QObject(parent) {}

void CertificateBundle::fetch(const QString& host, const QString& authorityFile,
                              const QString& targetFile, int timeoutMs) {
    QNetworkRequest request(QUrl(QStringLiteral("https://%1%2").arg(host, QLatin1String(kPath))));
    request.setTransferTimeout(timeoutMs);
    if (!authorityFile.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(authorityFile);
        if (authorities.isEmpty()) {
            // Emitted before fetch() returns, so a receiver must be connected before the call.
            emit finished(false, QStringLiteral("no certificate authority in %1").arg(authorityFile));
            return;
        }
        // Starts from the default configuration and replaces only its authorities, so the other
        // TLS settings are kept.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(authorities);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, targetFile] { onReply(reply, targetFile); });
}

void CertificateBundle::onReply(QNetworkReply* reply, const QString& targetFile) {
    // Scheduled first so that every return below still frees the reply.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit finished(false, QStringLiteral("certificate bundle: %1").arg(reply->errorString()));
        return;
    }
    QByteArray pem;
    if (!unpack(reply->readAll(), &pem)) {
        emit finished(false, QStringLiteral("certificate bundle: not a complete gzip stream"));
        return;
    }
    const QString error = save(pem, targetFile);
    emit finished(error.isEmpty(), error.isEmpty() ? targetFile : error);
}

bool CertificateBundle::unpack(const QByteArray& compressed, QByteArray* pem) {
    // The gunzip helper takes an int length, so larger bodies are refused rather than cut short by
    // the cast.
    if (compressed.isEmpty() || compressed.size() > std::numeric_limits<int>::max()) return false;
    std::vector<char> out;
    if (qiv::FileManager::gzipUncompress(compressed.constData(), int(compressed.size()), &out) != 0) {
        return false;
    }
    *pem = QByteArray(out.data(), qsizetype(out.size()));
    return true;
}

QString CertificateBundle::save(const QByteArray& pem, const QString& targetFile) {
    // The parent directory is created first. QSaveFile writes to a temporary file and only
    // commit() replaces the target, so a short write leaves any earlier bundle as it was.
    QDir().mkpath(QFileInfo(targetFile).absolutePath());
    QSaveFile file(targetFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size() || !file.commit()) {
        return QStringLiteral("certificate bundle: cannot write %1: %2")
            .arg(targetFile, file.errorString());
    }
    return QString();
}

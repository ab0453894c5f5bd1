#include "KitResources.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const char* const kFolder = "TolkMapsResource";
const char* const kLabelFont = "font/NotoSansCJKjp-Bold.otf";
// Where Debian's fonts-noto-cjk puts the same face.
const char* const kSystemLabelFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
// The data folder relative to the folder of the library (lib/) or program (bin/).
const char* const kInstalledDataFolder = "../share/tolkmaps";
}  // namespace

QString KitResources::dataFolder() {
    const QString chosen = qEnvironmentVariable(kDataFolderVariable);
    if (!chosen.isEmpty()) return QDir(chosen).absolutePath();
    const QString installed =
        QDir::cleanPath(QDir(binaryFolder()).filePath(QLatin1String(kInstalledDataFolder)));
    return QFileInfo(installed).isDir() ? installed : QString();
}

QString KitResources::labelFont() {
    const QString bundled = file(QLatin1String(kLabelFont));
    return bundled.isEmpty() ? QString::fromLatin1(kSystemLabelFont) : bundled;
}

QString KitResources::file(const QString& relativePath) {
    const QString data = dataFolder();
    const QStringList candidates{
        data.isEmpty() ? QString() : QDir(data).filePath(relativePath),
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QLatin1String(kFolder) + QLatin1Char('/') + relativePath)};
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) return candidate;
    }
    return QString();
}

QString KitResources::binaryFolder() {
    Dl_info info{};
    const bool found = dladdr(reinterpret_cast<void*>(&KitResources::binaryFolder), &info) != 0 &&
                       info.dli_fname != nullptr;
    const QFileInfo binary(found ? QString::fromLocal8Bit(info.dli_fname) : QString());
    // A program is named as it was started, perhaps relative to a folder it
    // has left since; the application knows its own path.
    if (!found || binary.isRelative()) return QCoreApplication::applicationDirPath();
    return binary.absolutePath();
}

#include "KitResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const char* const kFolder = "TolkMapsResource";
const char* const kLabelFont = "font/NotoSansCJKjp-Bold.otf";
// Where Debian's fonts-noto-cjk puts the same face.
const char* const kSystemLabelFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
}  // namespace

QString KitResources::labelFont() {
    const QString bundled = besideBinary(QLatin1String(kLabelFont));
    return QFileInfo::exists(bundled) ? bundled : QString::fromLatin1(kSystemLabelFont);
}

QString KitResources::file(const QString& relativePath) {
    const QString path = besideBinary(relativePath);
    return QFileInfo::exists(path) ? path : QString();
}

QString KitResources::besideBinary(const QString& relativePath) {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QLatin1String(kFolder) + QLatin1Char('/') + relativePath);
}

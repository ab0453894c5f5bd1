#ifndef TOLKMAPS_QT_KITRESOURCES_H
#define TOLKMAPS_QT_KITRESOURCES_H

#include <QString>

// The kit's own files: a "TolkMapsResource" folder next to the application's
// binary, with what the system installs as the fallback.
class KitResources {
public:
    // The label font: the folder's font/NotoSansCJKjp-Bold.otf, else the
    // system's Noto Sans CJK Bold.
    static QString labelFont();
    // The folder's file at `relativePath`; empty when there is none.
    static QString file(const QString& relativePath);

private:
    static QString besideBinary(const QString& relativePath);
};

#endif

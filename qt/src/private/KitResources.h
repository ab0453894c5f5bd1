#ifndef TOLKMAPS_QT_KITRESOURCES_H
#define TOLKMAPS_QT_KITRESOURCES_H

#include <QString>

// The kit's own files. They are looked up in the kit's data folder first,
// then in a "TolkMapsResource" folder next to the application's binary; what
// neither holds falls back to what the system installs or the kit draws.
class KitResources {
public:
    // Names the data folder in place of the installed one.
    static constexpr const char* kDataFolderVariable = "TOLKMAPS_DATA_DIR";

    // The kit's data folder: the folder the environment variable names when
    // it is set, else "share/tolkmaps" of the installation that the binary
    // holding the kit (its shared library, or a program it is linked into)
    // belongs to; empty when there is none, as in the build tree.
    static QString dataFolder();
    // The label font: font/NotoSansCJKjp-Bold.otf among the kit's files,
    // else the system's Noto Sans CJK Bold.
    static QString labelFont();
    // The kit's file at `relativePath`; empty when there is none.
    static QString file(const QString& relativePath);

private:
    // The folder of the binary that holds this code.
    static QString binaryFolder();
};

#endif

#ifndef TOLKMAPS_QT_ENGINESETUP_H
#define TOLKMAPS_QT_ENGINESETUP_H

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "TolkMapsQtInternalExport.h"

namespace qiv {
class VeltarEngine;
}

// Makes a map view's engine once the kit has started: the engine, its label
// font and its design set. Render thread, GL context current.
class TOLKMAPS_QT_INTERNAL_EXPORT EngineSetup {
public:
    // What making the engine found: the engine (null on failure), the
    // design sets the kit offers, the one chosen and the status of loading it.
    struct Result {
        std::unique_ptr<qiv::VeltarEngine> engine;
        QStringList mapTypes;
        QString mapType;
        int status = 0;
    };

    // `wanted` stands when the kit has it; otherwise the kit's first set,
    // or the default name when it offers none.
    static Result make(const std::string& engineId, const QString& wanted);

    // The choice `make` makes among `offered`.
    static QString chooseMapType(const QStringList& offered, const QString& wanted);
};

#endif

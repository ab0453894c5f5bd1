/*
 * Builds an engine for an id, gives it the kit's label font, lists its design sets and loads the
 * chosen one.
 */
#include "EngineSetup.h"

#include "KitResources.h"
#include "QIVMapView.h"
#include "VeltarEngine.h"

EngineSetup::Result EngineSetup::make(const std::string& engineId, const QString& wanted) {
    Result result;
    result.engine = std::make_unique<qiv::VeltarEngine>(engineId);
    result.engine->setFontPath({{"jpn", KitResources::labelFont().toStdString()}});
    for (const std::string& name : result.engine->getDesignFileNameList()) {
        result.mapTypes << QString::fromStdString(name);
    }
    result.mapType = chooseMapType(result.mapTypes, wanted);
    result.status = result.engine->initializeMap(result.mapType.toStdString());
    // A failed load leaves a null engine with the non-zero status for the caller.
    if (result.status != 0) result.engine.reset();
    return result;
}

QString EngineSetup::chooseMapType(const QStringList& offered, const QString& wanted) {
    if (offered.contains(wanted)) return wanted;
    // e.g. offered {a, b} and wanted c gives a.
    return offered.isEmpty() ? QString::fromLatin1(QIVMapView::kDefaultMapType) : offered.first();
}

#include "EngineCallbackRouter.h"

#include <QMetaObject>
#include <utility>

#include "NativeBridge.h"

qiv::Mutex EngineCallbackRouter::s_mutex;
std::map<std::string, EngineCallbackRouter::Route> EngineCallbackRouter::s_routes;

void EngineCallbackRouter::add(const std::string& engineId, QObject* receiver,
                               std::function<void()> onOutOfArea) {
    static std::once_flag s_installed;
    std::call_once(s_installed, [] { qiv::NativeBridge::setOutOfAreaHandler(&outOfArea); });
    qiv::MutexLock lock(s_mutex);
    s_routes[engineId] = Route{receiver, std::move(onOutOfArea)};
}

void EngineCallbackRouter::remove(const std::string& engineId) {
    qiv::MutexLock lock(s_mutex);
    s_routes.erase(engineId);
}

void EngineCallbackRouter::outOfArea(const std::string& engineId) {
    Route route;
    {
        qiv::MutexLock lock(s_mutex);
        const auto found = s_routes.find(engineId);
        if (found == s_routes.end()) return;
        route = found->second;
    }
    if (!route.receiver) return;
    QMetaObject::invokeMethod(route.receiver, route.onOutOfArea, Qt::QueuedConnection);
}

/*
 * Keeps a locked map from engine id to a receiver and its callbacks, installs the static handlers
 * into the native bridge on the first registration, and on each engine callback copies the route
 * out under the lock and queues the work to the receiver's thread.
 */
#include "EngineCallbackRouter.h"

#include <QMetaObject>
#include <utility>

#include "NativeBridge.h"

qiv::Mutex EngineCallbackRouter::s_mutex;
std::map<std::string, EngineCallbackRouter::Route> EngineCallbackRouter::s_routes;

void EngineCallbackRouter::add(const std::string& engineId, QObject* receiver, std::function<void()> onOutOfArea,
                               FloorReport onFloors) {
    static std::once_flag s_installed;
    std::call_once(s_installed, [] {
        qiv::NativeBridge::setOutOfAreaHandler(&outOfArea);
        qiv::NativeBridge::setFloorHandler(&floors);
    });
    qiv::MutexLock lock(s_mutex);
    s_routes[engineId] = Route{receiver, std::move(onOutOfArea), std::move(onFloors)};
}

void EngineCallbackRouter::remove(const std::string& engineId) {
    qiv::MutexLock lock(s_mutex);
    s_routes.erase(engineId);
}

std::optional<EngineCallbackRouter::Route> EngineCallbackRouter::route(const std::string& engineId) {
    qiv::MutexLock lock(s_mutex);
    const auto found = s_routes.find(engineId);
    if (found == s_routes.end() || !found->second.receiver) return std::nullopt;
    // A copy, so the callbacks run after the lock is let go.
    return found->second;
}

void EngineCallbackRouter::outOfArea(const std::string& engineId) {
    const std::optional<Route> to = route(engineId);
    if (!to) return;
    QMetaObject::invokeMethod(to->receiver, to->onOutOfArea, Qt::QueuedConnection);
}

void EngineCallbackRouter::floors(const std::string& engineId, const std::map<int, int>& floors, int selectedFloor,
                                  const std::vector<qiv::BuildingInfo>& /*buildings*/) {
    const std::optional<Route> to = route(engineId);
    if (!to || !to->onFloors) return;
    std::vector<int> values;
    // Only the keys pass on, ascending as std::map keeps them; the mapped values and the buildings
    // are dropped.
    for (const auto& [value, order] : floors) values.push_back(value);
    // The values are captured by copy, as the engine's map is out of reach once this returns.
    QMetaObject::invokeMethod(
        to->receiver, [report = to->onFloors, values, selectedFloor] { report(values, selectedFloor); },
        Qt::QueuedConnection);
}

#ifndef TOLKMAPS_QT_ENGINECALLBACKROUTER_H
#define TOLKMAPS_QT_ENGINECALLBACKROUTER_H

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BuildingInfo.h"
#include "Mutex.h"

// Routes the engine's callbacks to the map view that owns the engine. The
// engine calls back from inside its frame, holding its frame lock, so each
// callback is queued to the receiver's thread and runs after the frame:
// a receiver may call into the engine again. Each engine's report reaches
// only its own receiver, and none after the receiver is gone.
class EngineCallbackRouter {
public:
    // The floor values of the focused buildings (ascending) and the selected floor.
    using FloorReport = std::function<void(const std::vector<int>& floors, int selectedFloor)>;

    // Registers `receiver` for the engine `engineId`; `onOutOfArea` and
    // `onFloors` run on the receiver's thread. Replaces an earlier
    // registration of the id.
    static void add(const std::string& engineId, QObject* receiver, std::function<void()> onOutOfArea,
                    FloorReport onFloors);
    static void remove(const std::string& engineId);

private:
    struct Route {
        QPointer<QObject> receiver;
        std::function<void()> onOutOfArea;
        FloorReport onFloors;
    };

    // Installed into the engine's bridge once.
    static void outOfArea(const std::string& engineId);
    static void floors(const std::string& engineId, const std::map<int, int>& floors, int selectedFloor,
                       const std::vector<qiv::BuildingInfo>& buildings);
    // The route of `engineId` whose receiver still exists.
    static std::optional<Route> route(const std::string& engineId);

    // Guards the routes. Innermost: taken inside the engine's frame lock, never
    // with the bridge's lock, which NativeBridge lets go before calling here.
    static qiv::Mutex s_mutex;
    static std::map<std::string, Route> s_routes TM_GUARDED_BY(s_mutex);
};

#endif

#ifndef TOLKMAPS_ENGINE_NATIVEBRIDGE_H
#define TOLKMAPS_ENGINE_NATIVEBRIDGE_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BuildingInfo.h"

namespace qiv {

/// The engine's only way back into the view layer. The view installs its
/// handler; the engine's frame calls the static functions on the render
/// thread. Without a handler a call does nothing.
class NativeBridge {
public:
    /// Receives the id of the map whose camera was pulled back.
    using OutOfAreaHandler = std::function<void(const std::string& engineId)>;
    /// Receives the floor list of map `engineId` (floor value, in tenths of
    /// a storey, to its order number; empty when no building is focused), the
    /// selected floor value and copies of the buildings having that floor.
    using FloorHandler = std::function<void(const std::string& engineId, const std::map<int, int>& floors,
                                            int selectedFloor, const std::vector<BuildingInfo>& buildings)>;

    /// The camera of map `engineId` had to be pulled back into its movable area.
    static void onOutOfArea(const std::string& engineId);
    /// Replaces the handler (an empty one removes it). Any thread.
    static void setOutOfAreaHandler(OutOfAreaHandler handler);

    /// The floors of the buildings focused on map `engineId` or its selected
    /// floor changed; an empty list when none is focused any more. Called by
    /// the frame on the render thread, once per change.
    static void updateFloorLevel(const std::string& engineId, const std::map<int, int>& floors, int selectedFloor,
                                 const std::vector<BuildingInfo>& buildings);
    /// Replaces the floor handler (an empty one removes it). Any thread.
    static void setFloorHandler(FloorHandler handler);
};

}  // namespace qiv

#endif

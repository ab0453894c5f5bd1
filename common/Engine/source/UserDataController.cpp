/*
 * Turns a latitude and longitude in degrees into the x, y world units the controller's operations
 * take, through UnitConvertor.
 */
#include "UserDataController.h"

#include "UnitConvertor.h"

namespace qiv {

std::array<double, 2> UserDataController::worldOf(const LatLng& position) {
    std::array<double, 2> world{0.0, 0.0};
    UnitConvertor::Latlng2FourByte(position, &world[0], &world[1]);
    return world;
}

}  // namespace qiv

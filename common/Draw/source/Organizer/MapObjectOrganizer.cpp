/*
 * Gives the abstract organizer its defaulted virtual destructor out of line.
 */
#include "MapObjectOrganizer.h"

namespace qiv {

MapObjectOrganizer::~MapObjectOrganizer() = default;

}  // namespace qiv

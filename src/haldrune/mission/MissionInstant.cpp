#include "haldrune/mission/MissionInstant.h"

namespace haldrune {

MissionInstant::MissionInstant(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune

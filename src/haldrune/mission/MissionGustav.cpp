#include "haldrune/mission/MissionGustav.h"

namespace haldrune {

MissionGustav::MissionGustav(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune

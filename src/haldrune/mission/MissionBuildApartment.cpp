#include "haldrune/mission/MissionBuildApartment.h"

namespace haldrune {

MissionBuildApartment::MissionBuildApartment(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

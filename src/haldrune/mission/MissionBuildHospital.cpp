#include "haldrune/mission/MissionBuildHospital.h"

namespace haldrune {

MissionBuildHospital::MissionBuildHospital(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

#include "haldrune/mission/MissionBuildFarm.h"

namespace haldrune {

MissionBuildFarm::MissionBuildFarm(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

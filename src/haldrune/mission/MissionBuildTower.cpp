#include "haldrune/mission/MissionBuildTower.h"

namespace haldrune {

MissionBuildTower::MissionBuildTower(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

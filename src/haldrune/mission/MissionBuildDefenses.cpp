#include "haldrune/mission/MissionBuildDefenses.h"

namespace haldrune {

MissionBuildDefenses::MissionBuildDefenses(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

#include "haldrune/mission/MissionBuildSchool.h"

namespace haldrune {

MissionBuildSchool::MissionBuildSchool(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

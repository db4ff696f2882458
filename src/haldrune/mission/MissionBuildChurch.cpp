#include "haldrune/mission/MissionBuildChurch.h"

namespace haldrune {

MissionBuildChurch::MissionBuildChurch(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

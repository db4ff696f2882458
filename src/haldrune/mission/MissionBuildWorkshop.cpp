#include "haldrune/mission/MissionBuildWorkshop.h"

namespace haldrune {

MissionBuildWorkshop::MissionBuildWorkshop(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

#include "haldrune/mission/MissionBuildBurbs.h"

namespace haldrune {

MissionBuildBurbs::MissionBuildBurbs(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

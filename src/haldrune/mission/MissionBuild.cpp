#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

MissionBuild::MissionBuild(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune

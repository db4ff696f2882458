#include "haldrune/mission/MissionBuildBar.h"

namespace haldrune {

MissionBuildBar::MissionBuildBar(MapSquarePtr square) : MissionBuild(std::move(square)) {}

}  // namespace haldrune

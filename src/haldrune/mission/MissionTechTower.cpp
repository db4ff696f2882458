#include "haldrune/mission/MissionTechTower.h"

namespace haldrune {

MissionTechTower::MissionTechTower(MapSquarePtr square) : MissionTech(std::move(square)) {}

}  // namespace haldrune

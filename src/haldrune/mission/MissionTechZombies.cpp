#include "haldrune/mission/MissionTechZombies.h"

namespace haldrune {

MissionTechZombies::MissionTechZombies(MapSquarePtr square) : MissionTech(std::move(square)) {}

}  // namespace haldrune

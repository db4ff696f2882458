#include "haldrune/mission/MissionTechFood.h"

namespace haldrune {

MissionTechFood::MissionTechFood(MapSquarePtr square) : MissionTech(std::move(square)) {}

}  // namespace haldrune

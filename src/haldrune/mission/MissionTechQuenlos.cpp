#include "haldrune/mission/MissionTechQuenlos.h"

namespace haldrune {

MissionTechQuenlos::MissionTechQuenlos(MapSquarePtr square) : MissionTech(std::move(square)) {}

}  // namespace haldrune

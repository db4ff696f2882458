#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

MissionTrain::MissionTrain(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune

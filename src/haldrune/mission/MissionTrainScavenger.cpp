#include "haldrune/mission/MissionTrainScavenger.h"

namespace haldrune {

MissionTrainScavenger::MissionTrainScavenger(MapSquarePtr square) : MissionTrain(std::move(square)) {}

}  // namespace haldrune

#include "haldrune/mission/MissionTrainBuilder.h"

namespace haldrune {

MissionTrainBuilder::MissionTrainBuilder(MapSquarePtr square) : MissionTrain(std::move(square)) {}

}  // namespace haldrune

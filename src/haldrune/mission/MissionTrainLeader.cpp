#include "haldrune/mission/MissionTrainLeader.h"

namespace haldrune {

MissionTrainLeader::MissionTrainLeader(MapSquarePtr square) : MissionTrain(std::move(square)) {}

}  // namespace haldrune

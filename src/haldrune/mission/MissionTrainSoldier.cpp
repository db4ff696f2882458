#include "haldrune/mission/MissionTrainSoldier.h"

namespace haldrune {

MissionTrainSoldier::MissionTrainSoldier(MapSquarePtr square) : MissionTrain(std::move(square)) {}

}  // namespace haldrune

#include "haldrune/mission/MissionTrainScientist.h"

namespace haldrune {

MissionTrainScientist::MissionTrainScientist(MapSquarePtr square) : MissionTrain(std::move(square)) {}

}  // namespace haldrune

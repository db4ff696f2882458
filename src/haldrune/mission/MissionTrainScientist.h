/*
 * A thin subclass: the base runs the mission, the constructor picks its skill.
 */
#pragma once

#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

// Training scientists.
class MissionTrainScientist : public MissionTrain {
public:
    explicit MissionTrainScientist(MapSquarePtr square);
};

}  // namespace haldrune

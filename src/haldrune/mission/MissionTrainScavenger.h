/*
 * Declares no state or overrides, just a constructor that takes the square.
 */
#pragma once

#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

// Training scavengers.
class MissionTrainScavenger : public MissionTrain {
public:
    explicit MissionTrainScavenger(MapSquarePtr square);
};

}  // namespace haldrune

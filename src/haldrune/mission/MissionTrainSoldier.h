/*
 * Supplies a constructor for one skill and leaves the rest to the base.
 */
#pragma once

#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

// Training soldiers.
class MissionTrainSoldier : public MissionTrain {
public:
    explicit MissionTrainSoldier(MapSquarePtr square);
};

}  // namespace haldrune

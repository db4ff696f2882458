/*
 * Only the constructor differs from the base, which keeps all mission behaviour.
 */
#pragma once

#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

// Training leaders.
class MissionTrainLeader : public MissionTrain {
public:
    explicit MissionTrainLeader(MapSquarePtr square);
};

}  // namespace haldrune

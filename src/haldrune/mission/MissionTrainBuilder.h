/*
 * Adds only a constructor; the timing, finish and skill gain are inherited.
 */
#pragma once

#include "haldrune/mission/MissionTrain.h"

namespace haldrune {

// Training builders.
class MissionTrainBuilder : public MissionTrain {
public:
    explicit MissionTrainBuilder(MapSquarePtr square);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the training missions at a school.
class MissionTrain : public Mission {
public:
    explicit MissionTrain(MapSquarePtr square);
};

}  // namespace haldrune

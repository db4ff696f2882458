#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the food chain.
class MissionTechFood : public MissionTech {
public:
    explicit MissionTechFood(MapSquarePtr square);
};

}  // namespace haldrune

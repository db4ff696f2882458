#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the tower chain.
class MissionTechTower : public MissionTech {
public:
    explicit MissionTechTower(MapSquarePtr square);
};

}  // namespace haldrune

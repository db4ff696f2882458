#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the zombie chain.
class MissionTechZombies : public MissionTech {
public:
    explicit MissionTechZombies(MapSquarePtr square);
};

}  // namespace haldrune

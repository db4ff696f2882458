#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the signals chain.
class MissionTechQuenlos : public MissionTech {
public:
    explicit MissionTechQuenlos(MapSquarePtr square);
};

}  // namespace haldrune

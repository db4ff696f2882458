#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the zombie chain.
class MissionTechZombies : public MissionTech {
public:
    explicit MissionTechZombies(MapSquarePtr square);
    // The chain's text and effects, then the research base.
    void subclassFinish() override;
};

}  // namespace haldrune

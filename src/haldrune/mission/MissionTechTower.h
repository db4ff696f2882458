#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the tower chain.
class MissionTechTower : public MissionTech {
public:
    explicit MissionTechTower(MapSquarePtr square);
    // The chain's text and effects, then the research base.
    void subclassFinish() override;
};

}  // namespace haldrune

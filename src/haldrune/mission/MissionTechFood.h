#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the food chain.
class MissionTechFood : public MissionTech {
public:
    explicit MissionTechFood(MapSquarePtr square);
    // The chain's text and effects, then the research base.
    void subclassFinish() override;
};

}  // namespace haldrune

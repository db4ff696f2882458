#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// Researching the signals chain, which brings people.
class MissionTechQuenlos : public MissionTech {
public:
    explicit MissionTechQuenlos(MapSquarePtr square);
    // The chain's text and effects, then the research base.
    void subclassFinish() override;
};

}  // namespace haldrune

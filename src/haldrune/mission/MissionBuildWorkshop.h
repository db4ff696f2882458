#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a laboratory.
class MissionBuildWorkshop : public MissionBuild {
public:
    explicit MissionBuildWorkshop(MapSquarePtr square);
    // Sets the story flag after the build.
    void subclassFinish() override;
};

}  // namespace haldrune

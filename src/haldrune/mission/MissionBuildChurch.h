#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a church.
class MissionBuildChurch : public MissionBuild {
public:
    explicit MissionBuildChurch(MapSquarePtr square);
    // Sets the story flag after the build.
    void subclassFinish() override;
};

}  // namespace haldrune

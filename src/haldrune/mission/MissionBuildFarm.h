#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a farm.
class MissionBuildFarm : public MissionBuild {
public:
    explicit MissionBuildFarm(MapSquarePtr square);
};

}  // namespace haldrune

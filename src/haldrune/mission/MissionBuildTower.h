#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a tower.
class MissionBuildTower : public MissionBuild {
public:
    explicit MissionBuildTower(MapSquarePtr square);
};

}  // namespace haldrune

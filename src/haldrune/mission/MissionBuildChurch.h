#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a church.
class MissionBuildChurch : public MissionBuild {
public:
    explicit MissionBuildChurch(MapSquarePtr square);
};

}  // namespace haldrune

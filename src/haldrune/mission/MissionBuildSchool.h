#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a school.
class MissionBuildSchool : public MissionBuild {
public:
    explicit MissionBuildSchool(MapSquarePtr square);
};

}  // namespace haldrune

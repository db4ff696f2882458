#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a hospital.
class MissionBuildHospital : public MissionBuild {
public:
    explicit MissionBuildHospital(MapSquarePtr square);
};

}  // namespace haldrune

/*
 * Declares the building mission whose target is a suburb.
 */
#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building suburbs.
class MissionBuildBurbs : public MissionBuild {
public:
    explicit MissionBuildBurbs(MapSquarePtr square);
};

}  // namespace haldrune

/*
 * Declares the building mission whose target is an apartment block.
 */
#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building housing.
class MissionBuildApartment : public MissionBuild {
public:
    explicit MissionBuildApartment(MapSquarePtr square);
};

}  // namespace haldrune

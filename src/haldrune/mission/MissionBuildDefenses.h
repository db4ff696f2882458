/*
 * Declares the building mission that fortifies a mall or an Allmart.
 */
#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building defences.
class MissionBuildDefenses : public MissionBuild {
public:
    explicit MissionBuildDefenses(MapSquarePtr square);
};

}  // namespace haldrune

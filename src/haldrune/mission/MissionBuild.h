#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the building missions on a reclaimed square.
class MissionBuild : public Mission {
public:
    explicit MissionBuild(MapSquarePtr square);
};

}  // namespace haldrune

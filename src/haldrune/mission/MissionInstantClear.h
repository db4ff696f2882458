#pragma once

#include "haldrune/mission/MissionInstant.h"

namespace haldrune {

// A turret tower shoots the zombies on a nearby square.
class MissionInstantClear : public MissionInstant {
public:
    explicit MissionInstantClear(MapSquarePtr square);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionInstant.h"

namespace haldrune {

// A tower scouts a nearby square.
class MissionInstantScout : public MissionInstant {
public:
    explicit MissionInstantScout(MapSquarePtr square);
};

}  // namespace haldrune

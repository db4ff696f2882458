#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Recruiting the survivors waiting on a square.
class MissionAwayRecruit : public MissionAway {
public:
    explicit MissionAwayRecruit(MapSquarePtr square);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Scouting a square: its contents become known.
class MissionAwayScout : public MissionAway {
public:
    explicit MissionAwayScout(MapSquarePtr square);
};

}  // namespace haldrune

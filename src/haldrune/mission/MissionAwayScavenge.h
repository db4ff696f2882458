#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Scavenging a square for food and items.
class MissionAwayScavenge : public MissionAway {
public:
    explicit MissionAwayScavenge(MapSquarePtr square);
};

}  // namespace haldrune

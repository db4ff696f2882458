#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Hunting for food in a park or the forest.
class MissionAwayHunt : public MissionAway {
public:
    explicit MissionAwayHunt(MapSquarePtr square);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Killing the zombies on a square.
class MissionAwayClear : public MissionAway {
public:
    explicit MissionAwayClear(MapSquarePtr square);
};

}  // namespace haldrune

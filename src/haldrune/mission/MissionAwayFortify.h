#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Reclaiming a square next to the fort.
class MissionAwayFortify : public MissionAway {
public:
    explicit MissionAwayFortify(MapSquarePtr square);
};

}  // namespace haldrune

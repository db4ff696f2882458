#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the tower actions: done at once, nobody leaves the fort.
class MissionInstant : public Mission {
public:
    explicit MissionInstant(MapSquarePtr square);
};

}  // namespace haldrune

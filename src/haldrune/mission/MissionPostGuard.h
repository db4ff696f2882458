#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// Guard duty: its crew defends the fort as idle survivors do.
class MissionPostGuard : public MissionPost {
public:
    explicit MissionPostGuard(MapSquarePtr square);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// Tending crops: one farmer adds bonusFood to the fort's daily food.
class MissionPostFarm : public MissionPost {
public:
    explicit MissionPostFarm(MapSquarePtr square);
    int bonusFood() const;
};

}  // namespace haldrune

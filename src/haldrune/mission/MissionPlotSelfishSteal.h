#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotSelfishSteal : public Mission {
public:
    explicit MissionPlotSelfishSteal(MapSquarePtr square);
    bool canShow() const override { return false; }
};

}  // namespace haldrune

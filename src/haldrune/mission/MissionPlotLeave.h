#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotLeave : public Mission {
public:
    explicit MissionPlotLeave(MapSquarePtr square);
    bool canShow() const override { return false; }
    bool stopsAfterSubclassFinish() const override { return true; }
};

}  // namespace haldrune

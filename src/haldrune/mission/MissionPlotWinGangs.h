#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotWinGangs : public Mission {
public:
    explicit MissionPlotWinGangs(MapSquarePtr square);
    bool canShow() const override { return false; }
    bool isWinMission() const override { return true; }
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotWinCure : public MissionTech {
public:
    explicit MissionPlotWinCure(MapSquarePtr square);
    bool canShow() const override { return false; }
    bool isWinMission() const override { return true; }
};

}  // namespace haldrune

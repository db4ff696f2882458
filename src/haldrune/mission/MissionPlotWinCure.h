#pragma once

#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// The research of the cure for zombieism, which wins the game.
class MissionPlotWinCure : public MissionTech {
public:
    explicit MissionPlotWinCure(MapSquarePtr square);
    // At every reclaimed laboratory once the notes are translated, until cured.
    bool canShow() const override;
    bool isWinMission() const override { return true; }
    // The win, in place of the research's own finish.
    void subclassFinish() override;
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The war against the gang: ten days of siege, each of which may cost lives
// or, when it would cost the whole team, end in a retreat; the tenth wins
// the game.
class MissionPlotWinGangs : public Mission {
public:
    explicit MissionPlotWinGangs(MapSquarePtr square);
    bool canShow() const override;
    bool canExecute() override;
    void advance() override;
    bool isDangerous() const override { return true; }
    int dangerRawCalculated() const override;
    bool isWinMission() const override { return true; }

protected:
    void subclassFinish() override;
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The main leader's ten-day escape from a bank to his cabin: it wins the
// game with the "selfish" ending and takes him out of it.
class MissionPlotWinSelfish : public Mission {
public:
    explicit MissionPlotWinSelfish(MapSquarePtr square);
    bool canShow() const override;
    bool canExecute() override;
    // A counted day, and the sabotage reported after the first and sixth.
    void advance() override;
    void subclassFinish() override;
    bool isWinMission() const override { return true; }

protected:
    static QuenloPtr mainLeader();
};

}  // namespace haldrune

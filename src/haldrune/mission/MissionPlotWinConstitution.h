#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// Ten days of drafting a constitution at the reclaimed City Hall, by five
// survivors: it wins the game and holds happiness at 100 for good.
class MissionPlotWinConstitution : public Mission {
public:
    explicit MissionPlotWinConstitution(MapSquarePtr square);
    // Offered from the day enough squares are held until the win.
    bool canShow() const override;
    // The base checks, then a reclaimed hall, then 50% happiness.
    bool canExecute() override;
    // Halfway through, a word from the drafting.
    void advance() override;
    void subclassFinish() override;
    bool isWinMission() const override { return true; }
};

}  // namespace haldrune

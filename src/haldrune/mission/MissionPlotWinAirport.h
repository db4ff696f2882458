#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The helicopter repair on the wrecked heliport: it flies the whole city's
// scouting and wins the game. Good builders make it shorter.
class MissionPlotWinAirport : public Mission {
public:
    explicit MissionPlotWinAirport(MapSquarePtr square);
    // Offered once the repair was ready, until the helicopter flies.
    bool canShow() const override;
    int daysRequiredCalculated() const override;
    void subclassFinish() override;
    bool isWinMission() const override { return true; }

    // Days the repair saves for one builder of this Building value.
    static int builderBonus(int building);
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The main leader alone moves a load of food from the fort's stock into his
// stash at a bank; four loads fill it.
class MissionPlotSelfishSteal : public Mission {
public:
    explicit MissionPlotSelfishSteal(MapSquarePtr square);
    bool canShow() const override;
    bool canExecute() override;
    // Takes the load from the stock at once.
    void start() override;
    // Gives the load back, once, when the mission had started.
    void cancel() override;
    void subclassFinish() override;
};

}  // namespace haldrune

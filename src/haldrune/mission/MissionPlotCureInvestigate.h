#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotCureInvestigate : public MissionAway {
public:
    explicit MissionPlotCureInvestigate(MapSquarePtr square);
    bool canShow() const override { return false; }

protected:
    int baseDanger() const override { return 75; }
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotGangsRescue : public MissionAway {
public:
    explicit MissionPlotGangsRescue(MapSquarePtr square);
    bool canShow() const override { return false; }

protected:
    int baseDanger() const override { return 75; }
};

}  // namespace haldrune

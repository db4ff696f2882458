#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Bringing home the gang member who radioed for help: on success she joins
// the fort as the defector.
class MissionPlotGangsRescue : public MissionAway {
public:
    explicit MissionPlotGangsRescue(MapSquarePtr square);
    bool canShow() const override;

protected:
    void subclassFinish() override;
    int baseDanger() const override { return 75; }
};

}  // namespace haldrune

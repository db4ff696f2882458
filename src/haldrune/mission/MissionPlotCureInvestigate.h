#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// The away mission into the exploded laboratory: it brings back the
// scientist's notes and leaves the laboratory to the zombies.
class MissionPlotCureInvestigate : public MissionAway {
public:
    explicit MissionPlotCureInvestigate(MapSquarePtr square);
    // Only at the story's laboratory, after the explosion, once.
    bool canShow() const override;
    void subclassFinish() override;

protected:
    int baseDanger() const override { return 75; }
};

}  // namespace haldrune

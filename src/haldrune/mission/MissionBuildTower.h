#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a tower: a watchtower, or a bunker or turret tower once those are
// researched. The kind is chosen again at the finish from what is known then.
class MissionBuildTower : public MissionBuild {
public:
    explicit MissionBuildTower(MapSquarePtr square);
    // Also needs the blueprints.
    bool canShow() const override;
    void subclassFinish() override;

private:
    void chooseTower();
};

}  // namespace haldrune

#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Scouting a square: the safe first visit that makes its zombies, food and
// survivors known. A subway's tunnels lead to every other entrance.
class MissionAwayScout : public MissionAway {
public:
    explicit MissionAwayScout(MapSquarePtr square);

    // The base checks, then: a square already scouted is refused.
    bool canExecute() override;
    bool isDangerous() const override { return false; }

protected:
    void subclassFinish() override;
};

}  // namespace haldrune
